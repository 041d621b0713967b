// The floor of the page's time to its first frame: a minimal program built
// with the page's flags that paints the same board and the same texts on
// one canvas, with nothing of the game or of the component layer.
#include <emscripten.h>

// clang-format off
EM_ASYNC_JS(void, ready, (), {
    const faces = ["11px 'Liberation Sans'", "bold 12px 'Carlito'", "italic bold 12px 'Carlito'",
        "bold 12px 'URW Bookman'"];
    await Promise.all(faces.map((f) => document.fonts.load(f)));
});
EM_JS(void, cell, (int x, int y, int side), {
    const ctx = document.getElementById("c").getContext("2d");
    ctx.fillStyle = "#000";
    ctx.fillRect(x, y, side + 1, side + 1);
    ctx.fillStyle = "#308cc6";
    ctx.fillRect(x + 1, y + 1, side - 1, side - 1);
});
EM_JS(void, text, (int x, int y, const char* font, const char* s), {
    const ctx = document.getElementById("c").getContext("2d");
    ctx.font = UTF8ToString(font);
    ctx.fillStyle = "#000";
    ctx.textBaseline = "top";
    ctx.fillText(UTF8ToString(s), x, y);
});
EM_JS(void, shown, (), {
    window.stats = { boardFrame: 0 };
    requestAnimationFrame(() => { window.stats.boardFrame = performance.now(); });
});
// clang-format on

int main()
{
    ready();
    const char* coordinate = "bold 12px 'Carlito'";
    char number[4];
    for (int i = 0; i < 45; ++i) {
        const int n = i + 1;
        number[0] = char(n >= 10 ? '0' + n / 10 : '0' + n);
        number[1] = char(n >= 10 ? '0' + n % 10 : 0);
        number[2] = 0;
        text(341 + 15 * i, 47, coordinate, number);
        text(311, 77 + 15 * i, coordinate, number);
    }
    for (int k = 0; k < 2025; ++k)
        cell(341 + 15 * (k % 45), 77 + 15 * (k / 45), 15);
    const char* label = "11px 'Liberation Sans'";
    const char* texts[] = { "Spiel starten", "Spiel zurücksetzen", "Schließen",
        "Treffer:", "Daneben:", "Versuche insgesamt:", "restliche Felder:", "Schiffe versenkt:",
        "noch fehlende Schiffe:", "Spielsteuerung", "Übersicht", "Spielfeld", "Hinweise" };
    int y = 100;
    for (const char* t : texts) {
        text(40, y, label, t);
        y += 30;
    }
    text(64, 296, "italic bold 21px 'Carlito'", "Starte das Spiel!");
    text(24, 16, "bold 28px 'URW Bookman'", "Spiel:");
    text(24, 56, "bold 28px 'URW Bookman'", "Tovrandel");
    shown();
    return 0;
}
