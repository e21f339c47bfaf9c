/*
 * Allocates a table row with nothrow new and fills in both texts.
 */
#include "core/InfoObject.h"

#include <new>

InfoObject* InfoObject::create(const std::string& title, const std::string& value) {
    auto* row = new (std::nothrow) InfoObject();
    if (row) {
        row->title = title;
        row->value = value;
    }
    return row;
}
