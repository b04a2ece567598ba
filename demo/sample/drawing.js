// The drawing beside the card: a canvas the page draws through its 2D context (a gradient
// path, a dashed outline, a line of text and a painted image laid over them with "multiply"),
// drawn again the other way round through canvasUpdate when Redraw is clicked, and a box whose
// background a painter draws as a checkerboard.
const warm = "#ff7043", cool = "#3949ab";

// A small image painted once: a cyan square with a white cross, which multiply lays over the
// drawing as a cyan tint (and leaves the drawing as it is under the white).
function paintedSpot() {
  return new Graphics.Image(40, 40, (g) => {
    g.fillStyle = "#00e5ff";
    g.fillRect(0, 0, 40, 40);
    g.fillStyle = "#ffffff";
    g.fillRect(16, 0, 8, 40);
    g.fillRect(0, 16, 40, 8);
  });
}

function drawPicture(g, from, to, caption, spot) {
  g.clearRect(0, 0, 200, 110);
  const fill = g.createLinearGradient(0, 0, 200, 0);
  fill.addColorStop(0, from);
  fill.addColorStop(1, to);
  g.fillStyle = fill;
  g.beginPath();
  g.moveTo(0, 110);
  g.lineTo(100, 6);
  g.lineTo(200, 110);
  g.closePath();
  g.fill();
  g.strokeStyle = "#2e7d32";
  g.lineWidth = 4;
  g.setLineDash([8, 6]);
  g.strokeRect(2, 2, 196, 106);
  g.setLineDash([]);
  g.font = "bold 16px sans-serif";
  g.fillStyle = "#111111";
  g.fillText(caption, 12, 26);
  g.globalCompositeOperation = "multiply";
  g.drawImage(spot, 80, 60);
  g.globalCompositeOperation = "source-over";
}

export function wireDrawing(document) {
  const canvas = document.getElementById("canvas"), spot = paintedSpot();
  drawPicture(canvas.getContext("2d"), warm, cool, "Drawn", spot);
  document.getElementById("redraw").on("click", () =>
    canvas.canvasUpdate((g) => {
      drawPicture(g, cool, warm, "Again", spot);
      return true;
    }));
  document.getElementById("checkered").paintBackground = (g) => {
    for (let y = 0; y < 110; y += 22)
      for (let x = 0; x < 110; x += 22) {
        g.fillStyle = (x + y) % 44 ? "#fdd835" : "#6a1b9a";
        g.fillRect(x, y, 22, 22);
      }
    return true;
  };
}
