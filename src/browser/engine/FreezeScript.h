#pragma once

#include <QString>

// Page script that halts animated pictures for good: Chromium keeps animating an image after
// the load is stopped, so each loaded image is replaced by a canvas holding the frame it shows
// now. The canvas keeps the image's place and size and remembers the source in
// data-frozen-src. Returns how many images were frozen.
inline QString freezeAnimationsScript()
{
    return QStringLiteral(R"JS(
(function () {
    var frozen = 0;
    document.querySelectorAll('img').forEach(function (img) {
        if (!img.complete || !img.naturalWidth)
            return;
        var still = document.createElement('canvas');
        still.width = img.naturalWidth;
        still.height = img.naturalHeight;
        still.id = img.id;
        still.className = img.className;
        still.style.cssText = img.style.cssText;
        still.style.width = img.width + 'px';
        still.style.height = img.height + 'px';
        still.setAttribute('data-frozen-src', img.currentSrc || img.src);
        still.getContext('2d').drawImage(img, 0, 0);
        img.replaceWith(still);
        ++frozen;
    });
    return frozen;
})()
)JS");
}
