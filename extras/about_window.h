#pragma once

#include <QDialog>

class QFrame;

namespace vorundix {

struct AppContext;
class CreditsPanel;
class LinkLabel;

// "About Vorundix": a borderless window of scrolling credits and links; any click on it, or
// Esc, closes it and brings up the alert window.
class AboutWindow : public QDialog {
    Q_OBJECT
public:
    explicit AboutWindow(AppContext& ctx);

    // The panel, credits and links, made at the first showing or when asked for.
    void buildContent();
    void setVisible(bool visible) override;

    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    // What the controls do.
    void onPanelClicked();
    void onCreditsClicked();

    AppContext& m_ctx;
    QFrame* m_panel = nullptr;
    LinkLabel* m_topLink = nullptr;
    CreditsPanel* m_credits = nullptr;
    LinkLabel* m_helpLink = nullptr;
    LinkLabel* m_websiteLink = nullptr;
};

// What scrolls by in the About window.
QStringList aboutCredits();

}  // namespace vorundix
