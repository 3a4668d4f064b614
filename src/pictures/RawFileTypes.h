#pragma once

// The names camera RAW files go by, for the lists that show picture files by name (the loader
// itself reads them by content). Case does not matter to those lists.
namespace rawpicture {
inline constexpr const char kFileGlobs[] = "*.dng;*.cr2;*.cr3;*.nef;*.arw;*.orf;*.rw2;*.raf;*.pef;*.srw";
// The entry of an Open dialog's filter that offers them.
inline constexpr const char kFilterEntry[] =
    "Imagen RAW de cámara (*.dng;*.cr2;*.cr3;*.nef;*.arw;*.orf;*.rw2;*.raf;*.pef;*.srw)"
    "|*.dng;*.cr2;*.cr3;*.nef;*.arw;*.orf;*.rw2;*.raf;*.pef;*.srw";
}  // namespace rawpicture
