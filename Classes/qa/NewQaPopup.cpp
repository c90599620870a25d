#include "qa/NewQaPopup.h"

NewQaPopup* NewQaPopup::getInstance() {
    static NewQaPopup* instance = new NewQaPopup();
    return instance;
}
