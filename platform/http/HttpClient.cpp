/*
 * Stores one plain pointer without a lock; replacing it does not delete the former client.
 */
#include "platform/http/HttpClient.h"

namespace http {

namespace {

HttpClient* currentClient = nullptr;

}  // namespace

void setHttpClient(HttpClient* client) {
    currentClient = client;
}

HttpClient* getHttpClient() {
    return currentClient;
}

}  // namespace http
