#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "catalogue/catalogue_settings.h"
#include "catalogue/dao_database.h"
#include "catalogue/dao_exception.h"
#include "support/catalogue_fixture.h"

// Opening the catalogue while another connection writes it: the open waits for the writer as
// every other read does, and a writer that takes too long is named as such, not as a wrong
// password.
namespace {

class CatalogueOpenTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_writer.Open(m_catalogue.Path(), false, false, CatalogueConnectText(CataloguePassword()));
        m_writer.Execute("BEGIN EXCLUSIVE");
        m_writer.Execute("INSERT INTO Station (StationSN, StationName) VALUES ('W1', 'Written')");
    }

    CTempCatalogue m_catalogue;
    CDaoDatabase m_writer;
};

TEST_F(CatalogueOpenTest, OpenWaitsForAWriterThatFinishesSoon) {
    std::thread finish([this] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        m_writer.CommitTrans();
    });
    CDaoDatabase reader;
    EXPECT_NO_THROW(
        reader.Open(m_catalogue.Path(), false, true, CatalogueConnectText(CataloguePassword())));
    finish.join();
    EXPECT_TRUE(reader.IsOpen());
}

TEST_F(CatalogueOpenTest, WriterThatKeepsTheFileSaysSoAndDoesNotBlameThePassword) {
    CDaoDatabase reader;
    try {
        reader.Open(m_catalogue.Path(), false, true, CatalogueConnectText(CataloguePassword()));
        ADD_FAILURE() << "opened a file another connection holds exclusively";
    } catch (const CDaoException& error) {
        EXPECT_TRUE(error.Description().contains("another program is writing it"))
            << error.Description().toStdString();
        EXPECT_FALSE(error.Description().contains("password")) << error.Description().toStdString();
    }
    m_writer.Rollback();
}

}  // namespace
