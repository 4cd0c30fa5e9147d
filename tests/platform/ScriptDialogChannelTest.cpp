#include "platform/ScriptDialogChannel.h"

#include <QUrl>
#include <gtest/gtest.h>

TEST(ScriptDialogChannel, SecretsMatchOnlyWhole)
{
    EXPECT_TRUE(ScriptDialogChannel::sameSecret("0a1b2c", "0a1b2c"));
    EXPECT_FALSE(ScriptDialogChannel::sameSecret("0a1b2d", "0a1b2c"));
    EXPECT_FALSE(ScriptDialogChannel::sameSecret("0a1b2", "0a1b2c"));
    EXPECT_FALSE(ScriptDialogChannel::sameSecret("0a1b2c0", "0a1b2c"));
    EXPECT_FALSE(ScriptDialogChannel::sameSecret("", ""));
}

TEST(ScriptDialogChannel, ARequestAsksOnlyForADocumentOfItsOrigin)
{
    struct Case {
        const char* initiator;
        const char* document;
        bool same;
    };
    const Case cases[] = {
        {"http://127.0.0.1:8080", "http://127.0.0.1:8080/page.html?q", true},
        {"http://Example.org", "http://example.org:80/", true},
        {"https://example.org", "https://example.org:443/a", true},
        {"file://", "file:///home/user/page.html", true},
        {"http://127.0.0.1:8081", "http://127.0.0.1:8080/page.html", false},
        {"https://example.org", "http://example.org/", false},
        {"http://evil.example", "http://example.org/", false},
        {"http://127.0.0.1:8080", "about:blank", false},
        {"null", "http://example.org/", false},
        {"", "http://example.org/", false},
        {"data:", "data:text/html,hi", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ScriptDialogChannel::sameOrigin(QUrl(c.initiator), QUrl(c.document)), c.same)
            << c.initiator << " for " << c.document;
}
