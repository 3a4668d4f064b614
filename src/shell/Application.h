#pragma once

class QApplication;

// What must be set in the process before the QApplication exists (the web engine reads its
// environment once, when it starts).
void prepareProcessEnvironment();

// Look and language shared by every window: the Spanish standard buttons, the Fusion style
// (so the coloured button faces show), and free fonts standing in for the design's fonts.
void configureApplication(QApplication& app);
