// A module beside the sample page: the paragraph its module script adds at the end.
export function moduleNote(document) {
  const note = document.createElement("p", { id: "module-note" });
  note.textContent = "Added by a module imported from beside the page.";
  return note;
}
