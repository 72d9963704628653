// The UI-offload stand-in: its manager, and a recorder that keeps what the
// caller's blocks held after the caller has freed them.

#include <fastpane/UiManager.h>
#include <fastpane/testing/Recorder.h>
#include <fastpane/version.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>

namespace vendor::wlx::hardware::fastpane {
namespace {

using testing::Op;
using testing::Recorder;

class FastpaneTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Recorder::Instance().Clear();
        Recorder::SetInterfacePresent(true);
    }
};

TEST_F(FastpaneTest, ManagerIsOneObjectInitialisedOnFirstUse) {
    UiManager* manager = UiManager::getInstance();
    EXPECT_EQ(manager, UiManager::getInstance());
    EXPECT_EQ(manager->hal.initCount, 1u);
    ASSERT_NE(manager->interface, nullptr);
    UiInterface* first = manager->interface;
    manager->init();
    EXPECT_EQ(manager->interface, first);
    EXPECT_EQ(manager->hal.initCount, 2u);
    // The interface object is the manager's first word.
    EXPECT_EQ(*reinterpret_cast<UiInterface**>(manager), first);
    EXPECT_EQ(std::strlen(fastpane_version_report()), std::strlen(fastpane_version));
    EXPECT_LT(std::strlen(fastpane_version), sizeof(fastpane_version));
}

TEST_F(FastpaneTest, NodeOperandsAreCopiedWhileTheCallerStillOwnsThem) {
    auto left = std::make_unique<uint32_t>(7);
    auto node = std::make_unique<OperationNode>();
    node->kind = kNodeBinary;
    node->op = 4;
    node->operands[0] = {kTypeUint32, 1, 4, left.get()};
    TranslationGroupRecord record{};
    record.header.id = 9;
    record.header.kind = kGroupTranslation;
    record.offsetX = {kTypeOperation, 0, uint16_t(sizeof(OperationNode)), node.get()};
    std::vector<uint32_t> out;
    uint32_t word = 1;
    UiManager::getInstance()->interface->addGroupNode(record.header, out, {3, 4}, 9, &word);
    left.reset();
    node.reset();

    const auto calls = Recorder::Instance().CallsOf(Op::addGroupNode);
    ASSERT_EQ(calls.size(), 1u);
    ASSERT_EQ(calls[0].groupOperands.size(), 3u);
    EXPECT_FALSE(calls[0].groupOperands[0].hasValue);
    const auto& offsetX = calls[0].groupOperands[1];
    EXPECT_EQ(offsetX.nodeKind, kNodeBinary);
    EXPECT_EQ(offsetX.nodeOp, 4u);
    ASSERT_EQ(offsetX.node.size(), 3u);
    EXPECT_EQ(offsetX.node[0].Word(), 7u);
    EXPECT_FALSE(offsetX.node[1].hasValue);
    EXPECT_EQ(calls[0].ids, (std::vector<uint32_t>{3, 4}));
}

TEST_F(FastpaneTest, AnswersAreScriptedAndFindsAnswerNotFound) {
    UiInterface* ui = UiManager::getInstance()->interface;
    EXPECT_EQ(ui->applyLayout(), 0);
    Recorder::Instance().SetAnswer(Op::applyLayout, 2);
    EXPECT_EQ(ui->applyLayout(), 2);
    uint32_t word = 0;
    EXPECT_EQ(ui->findMetric("vhm.day.steps", &word), kCodeNotFound);
    Recorder::Instance().AddMetric("vhm.day.steps", 0x1234);
    EXPECT_EQ(ui->findMetric("vhm.day.steps", &word), 0);
    EXPECT_EQ(word, 0x1234u);
    NumberFormat found;
    EXPECT_EQ(ui->findNumberFormat("7", &found), kCodeNotFound);
    ui->addNumberFormat({"7", "%d"}, {"7", "%d"});
    EXPECT_EQ(ui->findNumberFormat("7", &found), 0);
    EXPECT_EQ(found.second, "%d");
}

TEST_F(FastpaneTest, InterfaceCanBeLeftNull) {
    Recorder::SetInterfacePresent(false);
    EXPECT_EQ(UiManager::getInstance()->interface, nullptr);
    UiManager::getInstance()->init();
    EXPECT_EQ(UiManager::getInstance()->interface, nullptr);
    Recorder::SetInterfacePresent(true);
    EXPECT_NE(UiManager::getInstance()->interface, nullptr);
}

TEST_F(FastpaneTest, RecordFileGetsOneLinePerCall) {
    char path[] = "/tmp/fastpane_record_XXXXXX";
    int fd = mkstemp(path);
    ASSERT_GE(fd, 0);
    close(fd);
    setenv("FASTPANE_RECORD_FILE", path, 1);
    UiInterface* ui = UiManager::getInstance()->interface;
    ui->setOrientation(2);
    uint32_t word;
    ui->findMetric("tilt.tilted", &word);
    unsetenv("FASTPANE_RECORD_FILE");
    ui->setOrientation(3);
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str(), "setOrientation 2\nfindMetric tilt.tilted\n");
    unlink(path);
}

}  // namespace
}  // namespace vendor::wlx::hardware::fastpane
