// The demo host's main frame: menus gated by the logged-in operator's rights,
// demo windows whose buttons follow f_button_right, and the help pages.
#include "app/demo_window.h"
#include "app/gui.h"
#include "app/help_viewer.h"
#include "app/main_menu.h"
#include "app/main_window.h"
#include "app/module_windows.h"
#include "app/rights_overview.h"
#include "app/translations.h"
#include "host/functions.h"
#include "host/help.h"
#include "host/window_registry.h"
#include "tests/support/modal_responder.h"
#include "tests/support/scripted_messages.h"
#include "tests/support/test_db.h"

#include <QAction>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QTableWidget>
#include <QTest>
#include <QTextBrowser>

class MainWindowTest : public testing_support::SampleDbTest {
protected:
    void SetUp() override
    {
        SampleDbTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        app::registerWindows();
    }
    std::unique_ptr<app::MainWindow> frameFor(const QString& id)
    {
        host::gs_user_id = id;
        return std::make_unique<app::MainWindow>(url());
    }
    static bool enabled(app::MainWindow& frame, const char* name)
    {
        auto* action = frame.menuBar()->findChild<QAction*>(name);
        EXPECT_NE(action, nullptr) << name;
        return action && action->isEnabled();
    }
    static QStringList buttonsEnabled(QWidget* window)
    {
        QStringList names;
        for (const char* name : {"cb_query", "cb_add", "cb_modify", "cb_delete", "cb_save", "cb_close"}) {
            auto* button = window->findChild<QPushButton*>(name);
            if (button && button->isEnabled())
                names << name;
        }
        return names;
    }
};

TEST_P(MainWindowTest, MenuEntriesFollowTheOperatorsRights)
{
    auto frame = frameFor("E001");
    EXPECT_FALSE(enabled(*frame, "m_department"));   // m101: no row
    EXPECT_FALSE(enabled(*frame, "m_right_setup"));  // m102: no row
    EXPECT_FALSE(enabled(*frame, "m_right_matrix")); // 003: no row
    EXPECT_TRUE(enabled(*frame, "m_stock_in"));      // w201: 2
    EXPECT_TRUE(enabled(*frame, "m_stock_query"));   // w203: 1
    EXPECT_FALSE(enabled(*frame, "m_location"));     // w205: 0
    EXPECT_TRUE(enabled(*frame, "m_io_report"));     // w301, one sub-menu down
    EXPECT_FALSE(enabled(*frame, "m_fee_settle"));   // w302, two sub-menus down
    EXPECT_TRUE(enabled(*frame, "m_reports"));       // holds an enabled entry
    EXPECT_FALSE(enabled(*frame, "m_finance"));      // all its entries are disabled
    EXPECT_TRUE(enabled(*frame, "m_query"));         // the menu bar's menus stay enabled
    EXPECT_TRUE(enabled(*frame, "m_exit"));

    auto admin = frameFor("admin");
    for (const char* name : {"m_department", "m_right_setup", "m_right_matrix", "m_location", "m_fee_settle"})
        EXPECT_TRUE(enabled(*admin, name)) << name;
    EXPECT_EQ(admin->menuBar()->findChild<QAction*>("m_right_matrix")->parent()->objectName(), "m_system");
}

TEST_P(MainWindowTest, OpeningAMenuChecksItsEntriesAgain)
{
    auto frame = frameFor("E001");
    ASSERT_FALSE(enabled(*frame, "m_fee_settle"));
    host::Transaction other;
    ASSERT_TRUE(other.connect(url())) << other.sqlerrtext.toStdString();
    ASSERT_EQ(other.execute("insert into s_group_power (group_id, m_item_code, group_right) values (?, ?, ?)",
                            {"002", "w302", "1"}), 0);
    ASSERT_EQ(other.commit(), 0);
    auto* query = frame->menuBar()->findChild<QMenu*>("m_query");
    ASSERT_NE(query, nullptr);
    Q_EMIT query->aboutToShow();
    EXPECT_TRUE(enabled(*frame, "m_fee_settle"));
    EXPECT_TRUE(enabled(*frame, "m_finance"));  // enabled again with its entry

    // The overview reads the rights again when the frame becomes active.
    const auto levelOf = [&frame](const QString& code) {
        QTableWidget* table = frame->overview()->table();
        for (int r = 0; r < table->rowCount(); ++r)
            if (table->item(r, 0)->text() == code)
                return table->item(r, 2)->text();
        return QString();
    };
    EXPECT_EQ(levelOf("w302"), "禁止 (未设置权限)");
    QEvent activate(QEvent::WindowActivate);
    QCoreApplication::sendEvent(frame.get(), &activate);
    EXPECT_EQ(levelOf("w302"), "查询");
    EXPECT_EQ(levelOf("w205"), "禁止");
}

TEST_P(MainWindowTest, RightsThatCannotBeReadAreReportedNotJustDisabled)
{
    auto frame = frameFor("E001");
    ASSERT_TRUE(enabled(*frame, "m_stock_in"));
    host::Transaction other;
    ASSERT_TRUE(other.connect(url())) << other.sqlerrtext.toStdString();
    ASSERT_EQ(other.execute("alter table s_group_power rename to s_group_power_gone"), 0) << other.sqlerrtext.toStdString();
    ASSERT_EQ(other.commit(), 0);
    auto* warehouse = frame->menuBar()->findChild<QMenu*>("m_warehouse");
    ASSERT_NE(warehouse, nullptr);
    Q_EMIT warehouse->aboutToShow();
    EXPECT_FALSE(enabled(*frame, "m_stock_in"));
    EXPECT_TRUE(frame->statusBar()->currentMessage().startsWith("权限读取失败, 相关菜单项已禁用: "))
        << frame->statusBar()->currentMessage().toStdString();
}

TEST_P(MainWindowTest, DemoWindowButtonsFollowTheLevelOnTheWindow)
{
    auto frame = frameFor("E001");
    frame->menuBar()->findChild<QAction*>("m_stock_query")->trigger();  // w203: query
    auto* query = host::WindowRegistry::instance("w_stock_query");
    ASSERT_NE(query, nullptr);
    EXPECT_EQ(query->tag(), "w203");
    EXPECT_EQ(buttonsEnabled(query), QStringList({"cb_query", "cb_close"}));

    frame->menuBar()->findChild<QAction*>("m_stock_in")->trigger();  // w201: modify
    auto* stockIn = host::WindowRegistry::instance("w_stock_in");
    ASSERT_NE(stockIn, nullptr);
    EXPECT_EQ(buttonsEnabled(stockIn).size(), 6);

    host::gs_user_id = "E004";  // "0" through one group, nothing through the other
    static_cast<app::DemoWindow*>(stockIn)->applyRights();
    EXPECT_EQ(buttonsEnabled(stockIn), QStringList({"cb_close"}));
}

TEST_P(MainWindowTest, AManagerWindowThatIsNotBuiltInGetsANotice)
{
    testing_support::ScriptedMessages messages;
    app::openWindow("w_not_built_in");
    ASSERT_EQ(messages.shown().size(), 1);
    EXPECT_EQ(messages.shown().at(0).title, "提示");
    EXPECT_TRUE(messages.shown().at(0).text.contains("w_not_built_in"));
}

TEST_P(MainWindowTest, HelpTopicsOfBothManagersAreShownInTheViewer)
{
    app::HelpViewerService help;
    host::setHelpService(&help);
    auto frame = frameFor("E001");
    frame->menuBar()->findChild<QAction*>("m_help_right_setup")->trigger();
    ASSERT_NE(help.viewer(), nullptr);
    EXPECT_EQ(help.viewer()->windowTitle(), "帮助 - 权限管理");
    EXPECT_TRUE(help.viewer()->browser()->toPlainText().contains("操作组"));

    frame->menuBar()->findChild<QAction*>("m_help_department")->trigger();
    EXPECT_TRUE(help.viewer()->browser()->toPlainText().contains("员工状态"));

    // Whole on the screen; Esc closes it.
    app::HelpViewer* viewer = help.viewer();
    ASSERT_TRUE(QTest::qWaitForWindowActive(viewer));
    EXPECT_TRUE(viewer->screen()->availableGeometry().contains(viewer->geometry()));
    QTest::keyClick(viewer->browser(), Qt::Key_Escape);
    EXPECT_TRUE(QTest::qWaitFor([&] { return help.viewer() == nullptr; }, 1000));
    frame->menuBar()->findChild<QAction*>("m_help_department")->trigger();
    ASSERT_NE(help.viewer(), nullptr);

    EXPECT_FALSE(help.viewer()->showTopic("不存在.mht"));
    EXPECT_TRUE(help.viewer()->browser()->toPlainText().contains("没有找到帮助主题"));
    host::setHelpService(nullptr);
}

TEST_P(MainWindowTest, SwitchingTheOperatorClosesTheWindowsAndChecksMenusAndOverviewAgain)
{
    auto frame = frameFor("admin");
    frame->show();
    ASSERT_NE(app::openWindow(app::kRightSetupWindow), nullptr);
    QAction* command = frame->menuBar()->findChild<QAction*>("m_switch_operator");
    ASSERT_NE(command, nullptr);
    EXPECT_EQ(command->text(), "切换操作员(&O)");
    EXPECT_EQ(command->parent()->objectName(), "m_system");

    // Cancelled: the same operator goes on.
    {
        testing_support::ModalResponder responder([](QWidget* login) {
            ASSERT_EQ(login->objectName(), "w_login");
            login->findChild<QPushButton*>("cb_cancel")->click();
        });
        EXPECT_FALSE(frame->switchOperator());
    }
    EXPECT_EQ(host::gs_user_id, "admin");
    EXPECT_TRUE(enabled(*frame, "m_right_setup"));

    testing_support::ModalResponder responder([](QWidget* login) {
        ASSERT_EQ(login->objectName(), "w_login");
        login->findChild<QLineEdit*>("sle_operator")->setText("E004");
        login->findChild<QLineEdit*>("sle_password")->setText("123");
        login->findChild<QPushButton*>("cb_ok")->click();
    });
    command->trigger();
    EXPECT_TRUE(responder.handled());
    EXPECT_EQ(host::gs_user_id, "E004");
    EXPECT_EQ(host::WindowRegistry::instance(app::kRightSetupWindow), nullptr);
    EXPECT_EQ(frame->findChild<QLabel*>("st_operator")->text(), "操作员: E004 刘洋");
    EXPECT_FALSE(enabled(*frame, "m_right_setup"));
    EXPECT_TRUE(enabled(*frame, "m_department"));
    EXPECT_FALSE(enabled(*frame, "m_stock_in"));
    QTableWidget* table = frame->overview()->table();
    QString m101;
    for (int r = 0; r < table->rowCount(); ++r)
        if (table->item(r, 0)->text() == "m101")
            m101 = table->item(r, 2)->text();
    EXPECT_EQ(m101, "查询");  // admin saw "修改 (管理员)"
}

TEST_P(MainWindowTest, OpeningAWindowAppliesTheMenusRuleHoweverItIsAsked)
{
    testing_support::ScriptedMessages messages;
    // --open w_right_setup as E001, who has no right on m102: refused, nothing opens.
    auto frame = frameFor("E001");
    EXPECT_EQ(app::openFromCommandLine(*frame, app::kRightSetupWindow), nullptr);
    EXPECT_EQ(host::WindowRegistry::instance(app::kRightSetupWindow), nullptr);
    ASSERT_EQ(messages.shown().size(), 1);
    EXPECT_EQ(messages.shown().at(0).title, "提示");
    EXPECT_EQ(messages.shown().at(0).text, "您没有打开「权限管理」的权限.");

    // Demo windows: level 0 (w205) and no row at all (w302) are refused alike.
    messages.clear();
    EXPECT_EQ(app::openWindow("w_location"), nullptr);
    EXPECT_EQ(app::openWindow("w_fee_settle"), nullptr);
    EXPECT_EQ(messages.texts(), QStringList({"您没有打开「库位管理」的权限.", "您没有打开「费用结算」的权限."}));
    EXPECT_EQ(host::WindowRegistry::instance("w_location"), nullptr);
    EXPECT_EQ(host::WindowRegistry::instance("w_fee_settle"), nullptr);

    // Level 1 is enough: E004 may open 部门管理 from the menu, tagged with its code.
    messages.clear();
    auto e004 = frameFor("E004");
    e004->menuBar()->findChild<QAction*>("m_department")->trigger();
    host::Window* department = host::WindowRegistry::instance(app::kDepartmentWindow);
    ASSERT_NE(department, nullptr) << messages.texts().join('\n').toStdString();
    EXPECT_EQ(department->tag(), "m101");
    EXPECT_EQ(app::openWindow(app::kRightSetupWindow), nullptr);
    EXPECT_EQ(messages.texts(), QStringList({"您没有打开「权限管理」的权限."}));
}

TEST_P(MainWindowTest, AdminOpensEveryWindowEachTaggedWithItsCode)
{
    testing_support::ScriptedMessages messages;
    host::gs_user_id = "admin";
    for (const app::HostModule& module : app::hostModules()) {
        host::Window* window = app::openWindow(module.windowClass);
        ASSERT_NE(window, nullptr) << module.windowClass.toStdString();
        EXPECT_EQ(window->tag(), module.code) << module.windowClass.toStdString();
    }
    EXPECT_TRUE(messages.shown().isEmpty()) << messages.texts().join('\n').toStdString();
    // A window the host's menus do not open is not opened by name either.
    EXPECT_EQ(app::openWindow("w_right_user_add"), nullptr);
    EXPECT_EQ(host::WindowRegistry::instance("w_right_user_add"), nullptr);
    EXPECT_EQ(messages.texts(), QStringList({"「w_right_user_add」不是本程序菜单中的窗口, 不能打开."}));
}

TEST_P(MainWindowTest, AMenuEntryEnabledBeforeTheRightWasWithdrawnNoLongerOpensTheWindow)
{
    testing_support::ScriptedMessages messages;
    auto frame = frameFor("E001");
    ASSERT_TRUE(enabled(*frame, "m_stock_in"));
    exec("update s_group_power set group_right = ? where group_id = ? and m_item_code = ?", {"0", "002", "w201"});
    ASSERT_EQ(host::sqlca.commit(), 0);
    frame->menuBar()->findChild<QAction*>("m_stock_in")->trigger();  // the menu was not opened again
    EXPECT_EQ(host::WindowRegistry::instance("w_stock_in"), nullptr);
    EXPECT_EQ(messages.texts(), QStringList({"您没有打开「入库登记」的权限."}));
}

TEST_P(MainWindowTest, RightsThatCannotBeReadOpenNothingAndSayWhy)
{
    testing_support::ScriptedMessages messages;
    host::gs_user_id = "E001";
    exec("alter table s_group_power rename to s_group_power_gone");
    ASSERT_EQ(host::sqlca.commit(), 0);
    EXPECT_EQ(app::openWindow("w_stock_in"), nullptr);
    ASSERT_EQ(messages.shown().size(), 1);
    EXPECT_TRUE(messages.shown().at(0).text.startsWith("无法读取您对「入库登记」的权限, 不能打开: "))
        << messages.shown().at(0).text.toStdString();
}

TEST_P(MainWindowTest, TheStatusBarShowsTheDatabaseWithoutItsPassword)
{
    host::gs_user_id = "E001";
    app::MainWindow frame("postgresql://bob:Sup3r%40Secret@db.example:5432/wms");
    auto* label = frame.statusBar()->findChild<QLabel*>("st_database");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), "数据库: postgresql://bob:***@db.example:5432/wms");
}

WMS_INSTANTIATE_DB_TESTS(MainWindowTest);

TEST(Translations, StandardButtonsSpeakChinese)
{
    ASSERT_TRUE(app::installTranslations(*QCoreApplication::instance()))
        << "qtbase_zh_CN.qm not found (package qt6-translations-l10n)";
    EXPECT_NE(QCoreApplication::translate("QPlatformTheme", "&Yes"), "&Yes");
    EXPECT_NE(QCoreApplication::translate("QPlatformTheme", "Cancel"), "Cancel");
}
