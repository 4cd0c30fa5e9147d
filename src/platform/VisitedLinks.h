// The engine's own record of visited links, which colours links the user has followed. The
// browsing history keeps it in step: what the history forgets, the engine forgets too.
#pragma once

#include <QStringList>

class VisitedLinks {
public:
    virtual ~VisitedLinks() = default;
    virtual void forget(const QStringList& urls) = 0;
    virtual void forgetAll() = 0;
};

class QWebEngineProfile;

// The visited links of the engine's persistent profile.
class EngineVisitedLinks : public VisitedLinks {
public:
    explicit EngineVisitedLinks(QWebEngineProfile* profile) : m_profile(profile) {}
    void forget(const QStringList& urls) override;
    void forgetAll() override;

private:
    QWebEngineProfile* m_profile;
};
