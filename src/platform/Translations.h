#pragma once

class QApplication;

// Loads Qt's Spanish translation (qtbase_es) so standard buttons read "Aceptar", "Cancelar",
// "Sí", "No". Returns false when the translation is not installed (buttons stay English).
bool installSpanishTranslations(QApplication& app);
