// The program's token in the user agent the engine sends: it follows the platform inside the
// first comment, "Mozilla/5.0 (X11; Linux x86_64; Orvex Browser [orvex-browser.org]) ...".
#pragma once

#include <QString>

inline constexpr const char* kUserAgentToken = "Orvex Browser [orvex-browser.org]";

// The user agent with the token added once after the platform (appended as a comment of its own
// when the agent has none). What the token holds beyond printable ASCII, and the characters
// that end a comment, are dropped: the result is always one header line.
QString WithUserAgentToken(const QString& userAgent, const QString& token);
