// The process's user agent as "navigator" gives it, on a line of its own beside the stacked
// boxes: placed out of the page's flow, so that nothing after it moves.
const stack = document.querySelector(".stack");
stack.appendChild(document.createElement("p", {
  id: "user-agent",
  style: "position:absolute; left:300px; top:12px; margin:0; white-space:nowrap; color:#555",
})).textContent = "User agent: " + navigator.userAgent;
