/*
 * Allocates a history record with nothrow new and stores its file name.
 */
#include "core/HistoryObject.h"

#include <new>

HistoryObject* HistoryObject::create(const std::string& fileName) {
    auto* record = new (std::nothrow) HistoryObject();
    if (record) {
        record->fileName = fileName;
    }
    return record;
}
