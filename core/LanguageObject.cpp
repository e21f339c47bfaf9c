/*
 * Copies both texts into a new language entry without checking them, so an empty code is accepted.
 */
#include "core/LanguageObject.h"

#include <new>

LanguageObject* LanguageObject::create(const std::string& code, const std::string& name) {
    auto* language = new (std::nothrow) LanguageObject();
    if (language) {
        language->code = code;
        language->name = name;
    }
    return language;
}
