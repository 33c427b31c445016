#pragma once

#include <QDialog>

class QFrame;

namespace vorundix {

struct AppContext;
class TCreditsPanel;
class TLinkLabel;

// "About Vorundix": a borderless window of scrolling credits and links; any click on it, or
// Esc, closes it and brings up the alert window.
class TfrmAbout : public QDialog {
    Q_OBJECT
public:
    explicit TfrmAbout(AppContext& ctx);

    // The panel, credits and links, made at the first showing or when asked for.
    void buildContent();
    void setVisible(bool visible) override;

    void Panel1Click();
    void CreditsPanel1Click();
    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    AppContext& m_ctx;
    QFrame* Panel1 = nullptr;
    TLinkLabel* topLink = nullptr;
    TCreditsPanel* CreditsPanel1 = nullptr;
    TLinkLabel* helpLink = nullptr;
    TLinkLabel* websiteLink = nullptr;
};

// What scrolls by in the About window.
QStringList aboutCredits();

}  // namespace vorundix
