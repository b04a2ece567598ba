// The writing panel at the page's end, which Write… opens: a rich-text editor under its two tool
// buttons, which send it their commands, and a pager previewing the notes page, whose Print
// button prints every page of it and tells how many went to the printer.
const tools = [["make-bold", "format:toggle-span:b|strong"], ["make-list", "format:toggle-list:ul"]];

export function wireWriting(document) {
  const panel = document.getElementById("writing");
  document.getElementById("open-writing").on("click", () => { panel.state.expanded = true; });
  const editor = document.getElementById("rich");
  // The click took the focus from the editor: it gets it back, its caret where it was, before
  // the command.
  for (const [id, command] of tools)
    document.getElementById(id).on("click", () => {
      editor.focus();
      editor.execCommand(command);
    });
  const pager = document.getElementById("pager").pager;
  document.getElementById("print").on("click", () => {
    const printed = pager.print();
    const pages = pager.pages;
    document.getElementById("printed").textContent = printed ? `Printed ${pages} page${pages == 1 ? "" : "s"}` : "Not printed";
  });
}
