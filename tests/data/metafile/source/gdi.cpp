// Draws a page of plain GDI calls through libEMF, so the player meets records that
// the vector editors never write (hatches, mapping modes, clip rectangles, DIBs).
#include <cstring>
#include <libEMF/emf.h>

// Sets a scaled mapping, draws each kind of shape with its own pen and brush, then puts back the
// original objects and deletes the created ones.
static void drawPage(HDC dc)
{
    SetMapMode(dc, MM_ANISOTROPIC);
    SetWindowOrgEx(dc, 0, 0, nullptr);
    SetWindowExtEx(dc, 4000, 3000, nullptr);
    SetViewportOrgEx(dc, 0, 0, nullptr);
    // A 4000 by 3000 logical window maps onto a 400 by 300 viewport, so ten logical units make one
    // pixel: the first rectangle, 200 to 1400, covers pixels 20 to 140.
    SetViewportExtEx(dc, 400, 300, nullptr);

    HPEN thick = CreatePen(PS_SOLID, 40, RGB(0, 0, 0));
    HBRUSH red = CreateSolidBrush(RGB(220, 40, 40));
    HGDIOBJ oldPen = SelectObject(dc, thick);
    HGDIOBJ oldBrush = SelectObject(dc, red);
    Rectangle(dc, 200, 200, 1400, 1000);

    LOGBRUSH hatchLog = {BS_HATCHED, RGB(0, 0, 160), HS_DIAGCROSS};
    HBRUSH hatch = CreateBrushIndirect(&hatchLog);
    SelectObject(dc, hatch);
    // A transparent background leaves the page visible between the hatch lines.
    SetBkMode(dc, TRANSPARENT);
    Ellipse(dc, 1600, 200, 2800, 1000);

    // A turned square through the world transform, undone by RestoreDC.
    SaveDC(dc);
    // 0.7071 is cos 45°, so this rotates by 45° and then moves the origin to (3400, 600), where
    // the square from -280 to 280 ends up centred.
    XFORM turn = {0.7071f, 0.7071f, -0.7071f, 0.7071f, 3400.0f, 600.0f};
    SetWorldTransform(dc, &turn);
    HBRUSH green = CreateSolidBrush(RGB(40, 160, 40));
    SelectObject(dc, green);
    SelectObject(dc, GetStockObject(NULL_PEN));
    Rectangle(dc, -280, -280, 280, 280);
    // -1 restores the most recently saved state, dropping the rotation together with the green
    // brush and null pen chosen inside it.
    RestoreDC(dc, -1);

    // Width 0 gives a one-pixel pen whatever the mapping; GDI draws dashes only for pens this
    // thin.
    HPEN dash = CreatePen(PS_DASH, 0, RGB(120, 0, 120));
    SelectObject(dc, dash);
    SelectObject(dc, GetStockObject(NULL_BRUSH));
    Rectangle(dc, 200, 1200, 1400, 2000);
    POINT curve[4] = {{300, 1900}, {600, 1100}, {1000, 2300}, {1300, 1300}};
    // Four points make exactly one cubic segment: one start point plus three per segment.
    PolyBezier(dc, curve, 4);

    HPEN blue = CreatePen(PS_SOLID, 30, RGB(0, 80, 200));
    SelectObject(dc, blue);
    SelectObject(dc, GetStockObject(LTGRAY_BRUSH));
    Ellipse(dc, 1600, 1200, 2400, 2000);
    Arc(dc, 2600, 1200, 3400, 2000, 3400, 1600, 2600, 1600);
    POINT rings[8] = {{3500, 2100}, {3900, 2100}, {3900, 2500}, {3500, 2500},
                      {3600, 2200}, {3800, 2200}, {3800, 2400}, {3600, 2400}};
    INT ringCounts[2] = {4, 4};
    SetPolyFillMode(dc, WINDING);
    // Both rings run in the same direction, so inside the inner square the winding count is 2 and
    // WINDING fills it too.
    PolyPolygon(dc, rings, ringCounts, 2);

    POINT star[5] = {{700, 2100}, {900, 2900}, {300, 2400}, {1100, 2400}, {500, 2900}};
    SelectObject(dc, GetStockObject(BLACK_PEN));
    SelectObject(dc, red);
    SetPolyFillMode(dc, ALTERNATE);
    // Under ALTERNATE the pentagon in the middle of the five-point star is crossed twice and stays
    // unfilled.
    Polygon(dc, star, 5);

    // A path filled and stroked in one go.
    BeginPath(dc);
    MoveToEx(dc, 1500, 2200, nullptr);
    LineTo(dc, 2700, 2200);
    LineTo(dc, 2100, 2900);
    CloseFigure(dc);
    EndPath(dc);
    SelectObject(dc, green);
    SelectObject(dc, thick);
    StrokeAndFillPath(dc);

    // An 8-bit palette bitmap, stretched.
    struct {
        BITMAPINFOHEADER h;
        RGBQUAD colors[4];
    } bmi;
    // Zeroing leaves the header fields not set below, such as image size and resolution, at 0.
    std::memset(&bmi, 0, sizeof bmi);
    bmi.h.biSize = sizeof(BITMAPINFOHEADER);
    bmi.h.biWidth = 8;
    bmi.h.biHeight = 8;
    bmi.h.biPlanes = 1;
    bmi.h.biBitCount = 8;
    bmi.h.biCompression = BI_RGB;
    // Four palette entries follow the header, matching colors[4].
    bmi.h.biClrUsed = 4;
    // RGBQUAD stores blue, green, red, reserved, so entry 0 is pure red.
    bmi.colors[0] = {0, 0, 255, 0};
    bmi.colors[1] = {0, 255, 0, 0};
    bmi.colors[2] = {255, 0, 0, 0};
    bmi.colors[3] = {0, 255, 255, 0};
    unsigned char bits[64];
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            bits[y * 8 + x] = (unsigned char)((x / 2 + y / 4) % 4);
    StretchDIBits(dc, 3000, 2100 - 1000, 700, 500, 0, 0, 8, 8, bits, (BITMAPINFO*)&bmi, DIB_RGB_COLORS, SRCCOPY);

    SetTextColor(dc, RGB(0, 0, 0));
    // A negative height asks for a character height of 220 logical units, which is 22 pixels.
    HFONT font = CreateFontA(-220, 0, 0, 0, FW_BOLD, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "Liberation Sans");
    SelectObject(dc, font);
    SetTextAlign(dc, TA_LEFT | TA_BASELINE);
    TextOutA(dc, 250, 2950, "GDI", 3);
    SetTextAlign(dc, TA_CENTER | TA_TOP);
    SetTextColor(dc, RGB(0, 0, 160));
    TextOutA(dc, 2000, 2950 - 220, "Centro", 6);

    // The original pen and brush are selected back first, so the created pens and brushes are not
    // selected when deleted.
    SelectObject(dc, oldPen);
    SelectObject(dc, oldBrush);
    DeleteObject(thick);
    DeleteObject(red);
    DeleteObject(hatch);
    DeleteObject(green);
    DeleteObject(dash);
    DeleteObject(blue);
    DeleteObject(font);
}

int main(int argc, char** argv)
{
    // Exits with 2 when no output path is given and with 1 when the metafile cannot be created.
    if (argc < 2)
        return 2;
    // For example, 400 / 96 × 25.4 gives 105.83 mm.
    RECT frame = {0, 0, 10583, 7937};  // 400 x 300 pixels at 96 dpi, in 0.01 mm
    HDC dc = CreateEnhMetaFileA(0, argv[1], &frame, nullptr);
    if (!dc)
        return 1;
    drawPage(dc);
    HENHMETAFILE emf = CloseEnhMetaFile(dc);
    // Only the handle is released; the file written by CloseEnhMetaFile stays on disk.
    DeleteEnhMetaFile(emf);
    return 0;
}
