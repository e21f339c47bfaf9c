#pragma once

#include <string>

#include "core/BaseViewController.h"
#include "platform/engine/Label.h"
#include "platform/engine/Scene.h"
#include "results/ResultTopBar.h"
#include "widgets/ZyButton.h"

// One link shown large: its QR code and, under it, the link as text that opens in the browser
// when tapped. It offers back and share, and shows no banner.
class QRCodeViewController : public BaseViewController {
public:
    using BaseViewController::init;

    // A new scene holding the screen as its child with SCREEN_TAG; null when set-up fails.
    static engine::Scene* createScene(const std::string& link);
    bool init(const std::string& link);

    void onExit() override;

    void initData() override {}
    void initInterface() override;
    void loadData() override {}
    void loadInterface() override;
    void releaseAll() override {}

    void tapBack();
    void tapShare();

private:
    std::string urlResult;
    ResultTopBar topBar;
    // Holds the QR code; its tap does nothing.
    ZyButton* qrCodeButton = nullptr;
    engine::Label* linkLabel = nullptr;
};
