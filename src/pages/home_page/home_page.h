#pragma once

#include <QWidget>

#include <memory>

class HomePageManager;
class GlobalDataManager;

// The main window.
class MyHomePage : public QWidget {
    Q_OBJECT
public:
    explicit MyHomePage(QWidget* parent = nullptr);

private:
    std::shared_ptr<HomePageManager> manager_;
    std::shared_ptr<GlobalDataManager> globalData_;
};
