// The QR code of a link, as the result screens draw it, read back through zbar: the symbol the
// draw node holds decodes to the whole text, whatever its bytes.

#include <optional>
#include <string>

#include "fuzz/support/FuzzApp.h"
#include "platform/engine/Ref.h"
#include "results/QRDrawNode.h"
#include "tests/results/SymbolDecoder.h"

namespace {

constexpr float CODE_SIDE = 400;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    const std::string text = fuzz::textOf(bytes, size);
    QRDrawNode* node = QRDrawNode::create(CODE_SIDE, text);
    if (!node) {
        return 0;
    }
    if (node->getModuleCount() > 0) {
        const std::optional<std::string> decoded =
            decodeImage(renderSymbol(node->getModuleCount(), [node](int column, int row) {
                return node->getModuleData()[column][row] != 0;
            }));
        if (decoded != text) {
            fuzz::fail("the QR code does not decode to its text", decoded.value_or("<nothing>"));
        }
    }
    engine::AutoreleasePool::getInstance().drain();
    return 0;
}
