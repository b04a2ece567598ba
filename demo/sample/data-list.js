// The application's data file, fetched from its own archive and shown as a row of items at
// the right of the page's title bar.
const itemStyle = "display:block; margin-left:6px; padding:2px 10px; border-radius:10px; background:#00897b; color:white";

export async function showDataList(document) {
  const list = document.getElementById("data-list");
  const response = await fetch("this://app/data.json");
  for (const text of response.json().items) {
    const item = document.createElement("li");
    item.textContent = text;
    item.setAttribute("style", itemStyle);
    list.appendChild(item);
  }
}
