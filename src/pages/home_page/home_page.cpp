#include "pages/home_page/home_page.h"

#include "pages/home_page/home_page_logic.h"
#include "services/service_locator.h"

MyHomePage::MyHomePage(QWidget* parent)
    : QWidget(parent), manager_(ServiceLocator::get<HomePageManager>()),
      globalData_(ServiceLocator::get<GlobalDataManager>())
{
    setWindowTitle(QStringLiteral("Quillory"));
}
