#pragma once

class QApplication;

// Look and language shared by every window: the Spanish standard buttons, the Fusion style
// (so the coloured button faces show), and free fonts standing in for the design's fonts.
void configureApplication(QApplication& app);
