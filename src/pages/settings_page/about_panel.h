#pragma once

#include <QUrl>
#include <QWidget>

// The settings screen's about panel on its blue gradient: the logo, the program's name and
// version, and the three links, which it leaves to the screen to open.
class AboutPanel : public QWidget {
    Q_OBJECT
public:
    AboutPanel(const QString& versionText, QWidget* parent = nullptr);

signals:
    void linkChosen(const QUrl& url);

protected:
    void paintEvent(QPaintEvent* event) override;
};
