// The main window of MainWindowFixture with the program's own engine: Qt WebEngine views on a
// persistent profile in the test's profile folder.
#pragma once

#include "platform/BrowsingData.h"
#include "platform/EngineProfile.h"
#include "platform/ProxyRouting.h"
#include "platform/WebEngineFactory.h"
#include "platform/WebEngineView.h"
#include "support/EnginePages.h"
#include "support/MainWindowFixture.h"
#include "support/PageWaits.h"

#include <QTest>
#include <memory>

class RealEngineWindowFixture : public MainWindowFixture {
protected:
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        engineProfile = std::make_unique<EngineProfile>(profile.folder());
        realEngines = std::make_unique<WebEngineFactory>(*engineProfile);
        ctx.engines = realEngines.get();
        ctx.proxy = &engineProfile->proxyRouting();
        ctx.browsingData = &engineProfile->browsingData();
        ctx.engineControls = engineProfile.get();
    }
    void TearDown() override
    {
        // The pages go before the profile they live on.
        const auto pages = PagesOn(engineProfile->profile());
        window.reset();
        realEngines.reset();
        EXPECT_TRUE(waitUntilGone(pages)) << "pages of the profile are still there";
        engineProfile.reset();
        MainWindowFixture::TearDown();
    }

    std::unique_ptr<EngineProfile> engineProfile;
    std::unique_ptr<WebEngineFactory> realEngines;
};
