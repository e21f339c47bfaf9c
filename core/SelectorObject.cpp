/*
 * Makes an option row from its title and kind; the other fields keep their defaults.
 */
#include "core/SelectorObject.h"

#include <new>

SelectorObject* SelectorObject::create(const std::string& title, bool isRadio) {
    auto* option = new (std::nothrow) SelectorObject();
    if (option) {
        option->title = title;
        option->isRadio = isRadio;
    }
    return option;
}
