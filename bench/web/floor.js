"use strict";
// The floor of the page's benchmark: a canvas board of the same size in
// plain script, which repaints one cell per press and nothing else.
const canvas = document.getElementById("c");
const ctx = canvas.getContext("2d");
const side = 15;
function cell(k, colour) {
    const x = (k % 45) * side, y = Math.floor(k / 45) * side;
    ctx.fillStyle = "#000";
    ctx.fillRect(x, y, side + 1, side + 1);
    ctx.fillStyle = colour;
    ctx.fillRect(x + 1, y + 1, side - 1, side - 1);
}
for (let k = 0; k < 2025; ++k)
    cell(k, "#308cc6");
window.stats = { boardFrame: 0 };
requestAnimationFrame(() => { window.stats.boardFrame = performance.now(); });
canvas.addEventListener("mousedown", (e) => {
    const r = canvas.getBoundingClientRect();
    const k = Math.floor((e.clientY - r.top) / side) * 45 + Math.floor((e.clientX - r.left) / side);
    if (k >= 0 && k < 2025)
        cell(k, "#800000");
});
