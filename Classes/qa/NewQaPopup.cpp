#include "qa/NewQaPopup.h"

NewQaPopup* NewQaPopup::getInstance() {
    static NewQaPopup* instance = new NewQaPopup();
    return instance;
}

void NewQaPopup::setCheatsON(eng::Layer* /*layer*/, int /*press*/) {}

void NewQaPopup::closeAndDestroyPopup() {}
