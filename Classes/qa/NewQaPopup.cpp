#include "qa/NewQaPopup.h"

#include "engine/base/Log.h"

NewQaPopup* NewQaPopup::getInstance() {
    static NewQaPopup* instance = new NewQaPopup();
    return instance;
}

void NewQaPopup::setCheatsON(eng::Layer* /*layer*/, int /*press*/) {}

void NewQaPopup::createQAButton(eng::Node* /*parent*/, int comeFrom) {
    ENG_LOGW("qa", "the QA button of screen %d is not built yet", comeFrom);
}

void NewQaPopup::closeAndDestroyPopup() {}
