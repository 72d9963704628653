// DisplayOffload over the recording UI-offload stand-in: what each call hands
// the library, the answers it gives back, and the blocks it keeps.

#include <android/hidl/allocator/1.0/AshmemAllocator.h>
#include <fastpane/testing/Recorder.h>
#include <fastpane/version.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <hidlmemory/mapping.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstring>

#include "DisplayOffload.h"
#include "WristOrientationCallback.h"
#include "platform/log/capture.h"

namespace vendor::wlx::hardware::displayoffload::V2_0::implementation {
namespace {

using ::android::sp;
using ::android::hardware::hidl_memory;
using fastpane::DataSource;
using fastpane::OperationNode;
using fastpane::testing::Call;
using fastpane::testing::Op;
using fastpane::testing::Recorder;
using ::platform::log::LogCapture;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The type is a raw number so that tests can pick any binding type. It decides the value type of
// the resolved operand: the tests below expect 3 to give 1, 4 to give 2, 1 to give 4 and 2 to give
// 0.
offload::BindingPtr Bind(uint32_t id, uint16_t type = 3) {
    return {id, static_cast<offload::BindingType>(type)};
}

// The setter also selects which member of the union is active, and that choice decides the kind of
// data source addPrimitive() makes.
offload::Primitive Uint32(uint32_t id, uint32_t v) {
    offload::Primitive p;
    p.id = id;
    p.value.uint32Val(v);
    return p;
}
offload::Primitive Int32(uint32_t id, int32_t v) {
    offload::Primitive p;
    p.id = id;
    p.value.int32Val(v);
    return p;
}
offload::Primitive Float(uint32_t id, float v) {
    offload::Primitive p;
    p.id = id;
    p.value.floatVal(v);
    return p;
}

// Copies the bytes out instead of casting the pointer, so T may differ from the block's real type.
// The block must hold at least sizeof(T) bytes and `value` must not be null, so compare the size
// first.
template <typename T>
T ValueOf(const DataSource& source) {
    T v{};
    std::memcpy(&v, source.value, sizeof(T));
    return v;
}

// `index` is the position in the store, counted from 0 in the order of adding, not the id. at()
// throws when the position is past the end. The reference points into a block of the store, so it
// must not be used after reset().
const OperationNode& NodeOf(const DisplayOffload& d, size_t index) {
    const DataSource& s = d.store().dataSources().at(index);
    // These checks don't stop the test: with a wrong type the cast below still happens, and later
    // failures in the same test may only follow from this one.
    EXPECT_EQ(s.type, fastpane::kTypeOperation);
    EXPECT_EQ(s.size, sizeof(OperationNode));
    return *static_cast<const OperationNode*>(s.value);
}

// Gives each test a DisplayOffload that is already bound to the library, with an empty recorder.
// The recorder and the manager are shared by the whole process, so whatever a test changes in them
// has to be undone here.
class UiOffloadTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Recorder::Instance().Clear();
        // Set before init(), so that the object is bound while the library offers its interface
        // object.
        Recorder::SetInterfacePresent(true);
        offload_ = new DisplayOffload();
        offload_->init();
        // Cleared a second time to drop whatever init() recorded; the tests compare complete call
        // lists and would otherwise see calls they didn't make.
        Recorder::Instance().Clear();
    }
    // One test takes the interface object away; putting it back keeps the tests that run after it
    // independent of the order.
    void TearDown() override { Recorder::SetInterfacePresent(true); }

    Recorder& recorder() { return Recorder::Instance(); }
    // Returns a copy, so the result stays usable after the recorder is cleared. With no call it
    // reports a failure and gives an empty Call rather than reading past the end; with several it
    // reports a failure and gives the first.
    Call OnlyCall(Op op) {
        const auto calls = recorder().CallsOf(op);
        EXPECT_EQ(calls.size(), 1u) << fastpane::testing::OpName(op);
        return calls.empty() ? Call{} : calls[0];
    }

    sp<DisplayOffload> offload_;
};

// --- Without the library.

// Every call answers as it does with no manager or no interface object, and
// none reaches the library.
void ExpectAnswersWithoutLibrary(DisplayOffload& d) {
    // `d` must have an empty store and the recorder must be empty on entry, because the checks
    // below count exactly four data sources and no library calls at all.
    EXPECT_EQ(d.reset(), Status::FAILED);
    EXPECT_EQ(d.setRootResourceId(1), Status::FAILED);
    EXPECT_EQ(d.beginDisplayControl(), Status::FAILED);
    // This call has no status to give back, so only the binder transport result can be checked.
    EXPECT_TRUE(d.endDisplayControl().isOk());
    EXPECT_EQ(d.fetchDisplayBrightnessValue(), 0);
    EXPECT_EQ(d.fetchDisplayBrightnessValueFloat(), 0.0f);
    EXPECT_EQ(d.setBrightnessConfiguration(true, false, 3, {1}, {2}, {3}), Status::FAILED);
    EXPECT_EQ(d.addOffloadMetric({1, "vhm.day.steps"}), Status::FAILED);
    EXPECT_EQ(d.addNumberFormatResource({2, 4, 1, 0, 0, 0}), Status::FAILED);
    EXPECT_EQ(d.addTranslationGroup({}), Status::FAILED);
    EXPECT_EQ(d.addRotationGroup({}), Status::FAILED);
    EXPECT_EQ(d.addBitmapDrawable({}), Status::FAILED);
    EXPECT_EQ(d.addRectShape({}), Status::FAILED);
    EXPECT_EQ(d.addRoundRectShape({}), Status::FAILED);
    EXPECT_EQ(d.addStaticText({}), Status::FAILED);
    EXPECT_EQ(d.addDynamicText({}), Status::FAILED);
    EXPECT_EQ(d.addTtfFontResource({}), Status::FAILED);
    // These work without the library.
    EXPECT_EQ(d.addPrimitive(Uint32(1, 5)), Status::SUCCESS);
    EXPECT_EQ(d.addUnaryOperation({2, offload::UnaryOperationType::NOT, Bind(1)}), Status::SUCCESS);
    EXPECT_EQ(d.addBinaryOperation({3, offload::BinaryOperationType::ADD, Bind(1), Bind(2)}),
              Status::SUCCESS);
    EXPECT_EQ(d.addTernaryOperation({4, {}, Bind(1), Bind(2), Bind(3)}), Status::SUCCESS);
    // One entry for the primitive and one for each of the three operations; the refused metric and
    // number format before them left nothing in the store.
    EXPECT_EQ(d.store().dataSources().size(), 4u);
    EXPECT_EQ(d.beginRendering(), Status::SUCCESS);
    EXPECT_EQ(d.addArcPath({}), Status::SUCCESS);
    EXPECT_EQ(d.sendCustomCommand({1, 2}), Status::SUCCESS);
    int calls = 0;
    d.readFramebuffer([&](Status s, const offload::BitmapDrawable&) {
        ++calls;
        EXPECT_EQ(s, Status::FAILED);
    });
    // The callback has to run before readFramebuffer() returns, and exactly once, even though
    // there is no frame to give.
    EXPECT_EQ(calls, 1);
    // Checked last so that it covers every call above, the successful ones too.
    EXPECT_THAT(Recorder::Instance().Ops(), IsEmpty());
}

// init() is left out on purpose: it is what binds the manager, so this object has none.
TEST_F(UiOffloadTest, WithoutManagerNothingReachesTheLibrary) {
    sp<DisplayOffload> unbound = new DisplayOffload();
    ExpectAnswersWithoutLibrary(*unbound);
}

// `offload_` was bound in SetUp while the interface object existed. Taking it away afterwards
// shows that its presence is tested on each call and not remembered from init().
TEST_F(UiOffloadTest, WithoutInterfaceObjectNothingReachesTheLibrary) {
    Recorder::SetInterfacePresent(false);
    ExpectAnswersWithoutLibrary(*offload_);
}

// The counter belongs to the shared manager and keeps growing across tests, so only its difference
// counts. Two init() calls log the banner twice but raise the counter by one.
TEST_F(UiOffloadTest, InitLogsTheBannerAndBindsTheManagerOnce) {
    LogCapture log(LogCapture::Echo::kSilent);
    sp<DisplayOffload> d = new DisplayOffload();
    const uint32_t before = fastpane::UiManager::getInstance()->hal.initCount;
    d->init();
    d->init();
    EXPECT_EQ(fastpane::UiManager::getInstance()->hal.initCount, before + 1);
    // Texts() is compared as a whole list, so any further line under this tag during init() would
    // fail the test.
    EXPECT_EQ(log.Texts("FastpaneHAL"),
              (std::vector<std::string>{fastpane_version, fastpane_version}));
    EXPECT_TRUE(log.Contains(ANDROID_LOG_INFO, "FastpaneHAL", fastpane_version));
}

// --- Data sources.

TEST_F(UiOffloadTest, PrimitivesBecomeDataSourcesByKind) {
    // Covers the six kinds of value a primitive can hold here. The 32-bit kinds and the bool get a
    // block with their bytes; the two 64-bit kinds still succeed and take a place in the list, but
    // carry no value.
    LogCapture log(LogCapture::Echo::kSilent);
    offload::Primitive wide = Uint32(5, 0), negative = Uint32(6, 0), flag = Uint32(4, 0);
    // Each setter replaces the zero the helper put in and switches the union to another kind; 1 <<
    // 40 would not fit into 32 bits.
    wide.value.uint64Val(1ull << 40);
    negative.value.int64Val(-3);
    flag.value.boolVal(true);
    for (const auto& p :
         {Uint32(1, 0xDEADBEEF), Float(2, 2.5f), Int32(3, -7), flag, wide, negative}) {
        EXPECT_EQ(offload_->addPrimitive(p), Status::SUCCESS);
    }
    const auto& s = offload_->store().dataSources();
    ASSERT_EQ(s.size(), 6u);
    struct Row {
        uint32_t id;
        uint8_t type;
        uint16_t size;
    };
    // Columns are id, type and size in bytes. The bool shares type 1 with the unsigned integer and
    // differs only by its size of 1; both 64-bit kinds give type 14 with size 0.
    const Row rows[] = {{1, 1, 4}, {2, 2, 4}, {3, 0, 4}, {4, 1, 1}, {5, 14, 0}, {6, 14, 0}};
    for (size_t i = 0; i < 6; ++i) {
        EXPECT_EQ(s[i].id, rows[i].id);
        EXPECT_EQ(s[i].type, rows[i].type) << i;
        EXPECT_EQ(s[i].valueType, 0) << i;
        EXPECT_EQ(s[i].size, rows[i].size) << i;
    }
    EXPECT_EQ(ValueOf<uint32_t>(s[0]), 0xDEADBEEFu);
    EXPECT_EQ(ValueOf<float>(s[1]), 2.5f);
    EXPECT_EQ(ValueOf<int32_t>(s[2]), -7);
    EXPECT_EQ(ValueOf<uint8_t>(s[3]), 1);
    // Size 0 goes with a null pointer, so code that reads a source has to look at one of them
    // before copying.
    EXPECT_EQ(s[4].value, nullptr);
    EXPECT_EQ(s[5].value, nullptr);
    // The primitives are also kept as they came, including the two whose data source has no value.
    EXPECT_EQ(offload_->store().primitives().size(), 6u);
    // The float's value is in its log line (the line carries one conversion and its value).
    EXPECT_TRUE(log.Contains(ANDROID_LOG_ERROR, "FastpaneHAL", "addPrimitive : value 2 \n") ||
                log.Contains(ANDROID_LOG_ERROR, "FastpaneHAL", "addPrimitive : value 2 "));
    EXPECT_THAT(recorder().Ops(), IsEmpty());
}

// The library is asked for every metric key. A known key is stored as the 4-byte word the library
// answers with; an unknown one is still accepted and stored as text, under a different type.
TEST_F(UiOffloadTest, MetricsTheLibraryKnowsKeepItsWordOthersTheirKey) {
    LogCapture log(LogCapture::Echo::kSilent);
    recorder().AddMetric("vhm.day.steps", 0x00C0FFEE);
    EXPECT_EQ(offload_->addOffloadMetric({10, "vhm.day.steps"}), Status::SUCCESS);
    EXPECT_EQ(offload_->addOffloadMetric({11, "oem.unknown"}), Status::SUCCESS);
    const auto& s = offload_->store().dataSources();
    ASSERT_EQ(s.size(), 2u);
    EXPECT_EQ(s[0].type, fastpane::kTypeMetric);
    EXPECT_EQ(s[0].size, 4);
    EXPECT_EQ(ValueOf<uint32_t>(s[0]), 0x00C0FFEEu);
    EXPECT_EQ(s[1].type, fastpane::kTypeMetricName);
    // The stored size counts the terminating zero: 11 characters and 1 make 12.
    EXPECT_EQ(s[1].size, std::strlen("oem.unknown") + 1);
    // Built with an explicit length of 12, so the terminating zero takes part in the comparison on
    // both sides.
    EXPECT_EQ(std::string(static_cast<const char*>(s[1].value), s[1].size),
              std::string("oem.unknown", 12));
    const auto finds = recorder().CallsOf(Op::findMetric);
    ASSERT_EQ(finds.size(), 2u);
    EXPECT_EQ(finds[1].text, "oem.unknown");
    EXPECT_TRUE(log.Contains(ANDROID_LOG_ERROR, "FastpaneHAL", "DS value = oem.unknown"));
}

// Positions in the store follow the order of adding: 0 and 1 are the primitives, 2 and 3 the
// binary nodes, 4 and 5 the unary ones, 6 the ternary. The ids run one higher, so id 3 is at
// position 2.
TEST_F(UiOffloadTest, OperationNodesCarryOperatorsAndOperandReferences) {
    ASSERT_EQ(offload_->addPrimitive(Uint32(1, 40)), Status::SUCCESS);
    ASSERT_EQ(offload_->addPrimitive(Float(2, 1.5f)), Status::SUCCESS);
    // A reference to the store's own list, so it also shows the entries added further down; s[2]
    // is read at the end of this test.
    const auto& s = offload_->store().dataSources();
    // Binary: operator 20 capped at 16, 15 kept; operand value types through the type map.
    ASSERT_EQ(offload_->addBinaryOperation(
                  {3, static_cast<offload::BinaryOperationType>(20), Bind(1, 3), Bind(2, 4)}),
              Status::SUCCESS);
    ASSERT_EQ(offload_->addBinaryOperation(
                  {4, offload::BinaryOperationType::RESERVED, Bind(1, 1), Bind(99)}),
              Status::SUCCESS);
    const OperationNode& capped = NodeOf(*offload_, 2);
    EXPECT_EQ(capped.kind, fastpane::kNodeBinary);
    EXPECT_EQ(capped.op, 16u);
    EXPECT_EQ(capped.operands[0].type, fastpane::kTypeUint32);
    EXPECT_EQ(capped.operands[0].valueType, 1);
    EXPECT_EQ(capped.operands[0].size, 4);
    // The operand points at the block of the source itself, not at a copy. A node is therefore
    // valid only as long as the blocks of its operands.
    EXPECT_EQ(capped.operands[0].value, s[0].value);
    EXPECT_EQ(capped.operands[1].type, fastpane::kTypeFloat);
    EXPECT_EQ(capped.operands[1].valueType, 2);
    EXPECT_EQ(capped.operands[1].value, s[1].value);
    // Each node has three operand slots; a binary node fills two and leaves the third null.
    EXPECT_EQ(capped.operands[2].value, nullptr);
    const OperationNode& kept = NodeOf(*offload_, 3);
    EXPECT_EQ(kept.op, 15u);
    // The same primitive had value type 1 in the node before. The value type comes from the
    // binding, here type 1 giving 4, while `type` comes from the data source.
    EXPECT_EQ(kept.operands[0].valueType, 4);
    // A binding that names nothing gives an all-zero reference.
    EXPECT_EQ(kept.operands[1].type, 0);
    EXPECT_EQ(kept.operands[1].valueType, 0);
    EXPECT_EQ(kept.operands[1].size, 0);
    EXPECT_EQ(kept.operands[1].value, nullptr);

    // Unary: unknown operators become 8; measures refer to the element's id.
    ASSERT_EQ(
        offload_->addUnaryOperation({5, static_cast<offload::UnaryOperationType>(9), Bind(1)}),
        Status::SUCCESS);
    ASSERT_EQ(
        offload_->addUnaryOperation({6, offload::UnaryOperationType::MEASURE_HEIGHT, Bind(77)}),
        Status::SUCCESS);
    // Clamped like the binary operator: 9 is stored as 8, just as 20 became 16.
    EXPECT_EQ(NodeOf(*offload_, 4).op, 8u);
    EXPECT_EQ(NodeOf(*offload_, 4).kind, fastpane::kNodeUnary);
    const OperationNode& measure = NodeOf(*offload_, 5);
    EXPECT_EQ(measure.op, 2u);
    EXPECT_EQ(measure.operands[0].type, fastpane::kTypeMeasuredElement);
    EXPECT_EQ(measure.operands[0].size, 4);
    ASSERT_NE(measure.operands[0].value, nullptr);
    // No data source has id 77, yet the operand has a value. A measure does no lookup: it gets a
    // 4-byte block holding the id itself, unlike the binding to 99 above, which came out all zero.
    EXPECT_EQ(*static_cast<const uint32_t*>(measure.operands[0].value), 77u);

    // Ternary: any non-zero type is 1; operands condition, true, false.
    ASSERT_EQ(offload_->addTernaryOperation(
                  {7, static_cast<offload::TernaryOperationType>(3), Bind(3), Bind(1), Bind(2)}),
              Status::SUCCESS);
    const OperationNode& ternary = NodeOf(*offload_, 6);
    EXPECT_EQ(ternary.kind, fastpane::kNodeTernary);
    EXPECT_EQ(ternary.op, 1u);
    EXPECT_EQ(ternary.operands[0].type, fastpane::kTypeOperation);
    // The condition is itself an operation, so its operand points at that node's block; this is
    // how nodes form a tree.
    EXPECT_EQ(ternary.operands[0].value, s[2].value);
    EXPECT_EQ(ternary.operands[2].value, s[1].value);
}

// Adding an id twice is no error: both entries stay in the list, and lookups stop at the first.
// The operation is therefore at position 2, and its operand reads 10, not 20.
TEST_F(UiOffloadTest, LookupsTakeTheFirstEntryOfAnId) {
    ASSERT_EQ(offload_->addPrimitive(Uint32(1, 10)), Status::SUCCESS);
    ASSERT_EQ(offload_->addPrimitive(Uint32(1, 20)), Status::SUCCESS);
    ASSERT_EQ(offload_->addUnaryOperation({2, offload::UnaryOperationType::IDENTITY, Bind(1)}),
              Status::SUCCESS);
    EXPECT_EQ(*static_cast<const uint32_t*>(NodeOf(*offload_, 2).operands[0].value), 10u);
}

TEST_F(UiOffloadTest, NumberFormatsAreKeptAndAnnounced) {
    EXPECT_EQ(offload_->addNumberFormatResource({42, 4, 1, 3, 0, 0}), Status::SUCCESS);
    const auto& s = offload_->store().dataSources();
    ASSERT_EQ(s.size(), 1u);
    EXPECT_EQ(s[0].type, fastpane::kTypeNumberFormat);
    // Width 4 in the low byte, precision 1 above it and 3 zero-pad digits above that: 4 + 0x100 +
    // 0x30000 = 0x030104.
    EXPECT_EQ(ValueOf<uint32_t>(s[0]), 0x030104u);
    const Call call = OnlyCall(Op::addNumberFormat);
    // The library is told only the id as decimal text and a plain "%d". The 3 zero-pad digits
    // don't show up here; they stay in the stored word and are used when a dynamic text refers to
    // the format.
    EXPECT_EQ(call.format, (fastpane::NumberFormat{"42", "%d"}));
    EXPECT_EQ(call.formatAgain, call.format);
    recorder().SetAnswer(Op::addNumberFormat, 7);
    // For number formats an answer of 7 comes back as NO_MEMORY, so this call has its own mapping
    // of library codes.
    EXPECT_EQ(offload_->addNumberFormatResource({43, 0, 0, 0, 0, 0}), Status::NO_MEMORY);
}

// --- Groups.

TEST_F(UiOffloadTest, GroupsCarryTheirReferencesAndSystemNames) {
    // One float and one integer to refer to. The translation group uses a system id and leaves one
    // offset unresolved; the rotation group uses an ordinary id and leaves its visibility and
    // pivotY unset.
    ASSERT_EQ(offload_->addPrimitive(Float(1, 12.0f)), Status::SUCCESS);
    ASSERT_EQ(offload_->addPrimitive(Uint32(2, 1)), Status::SUCCESS);
    offload::TranslationGroup tilt;
    tilt.id = 0xFFFFFFFE;
    tilt.visibility = Bind(2, 3);
    tilt.children = std::vector<uint32_t>{7, 8, 9};
    tilt.offsetX = Bind(1, 4);
    // No data source has id 50, so this offset must arrive without a value, and the group must be
    // accepted all the same.
    tilt.offsetY = Bind(50);
    EXPECT_EQ(offload_->addTranslationGroup(tilt), Status::SUCCESS);
    offload::RotationGroup ordinary;
    // One below the lowest of the three system ids, so this checks the edge of that range.
    ordinary.id = 0xFFFFFFFC;
    ordinary.pivotX = Bind(1, 4);
    ordinary.rotation = Bind(2, 2);
    EXPECT_EQ(offload_->addRotationGroup(ordinary), Status::SUCCESS);

    const auto groups = recorder().CallsOf(Op::addGroupNode);
    ASSERT_EQ(groups.size(), 2u);
    const Call& t = groups[0];
    // The recorder keeps numeric arguments as doubles, which hold every 32-bit id exactly.
    EXPECT_EQ(t.args, (std::vector<double>{double(0xFFFFFFFE)}));
    EXPECT_EQ(t.group->id, 0xFFFFFFFEu);
    EXPECT_EQ(t.group->kind, fastpane::kGroupTranslation);
    EXPECT_EQ(t.group->isSystemElement, 1);
    EXPECT_STREQ(t.group->systemName, "tilt.to.talk");
    EXPECT_EQ(t.group->childCount, 3u);
    EXPECT_THAT(t.ids, ElementsAre(7, 8, 9));
    // The order is visibility, offsetX, offsetY.
    ASSERT_EQ(t.groupOperands.size(), 3u);
    EXPECT_EQ(t.groupOperands[0].Word(), 1u);
    EXPECT_EQ(t.groupOperands[0].valueType, 1);
    EXPECT_EQ(t.groupOperands[1].Float(), 12.0f);
    EXPECT_EQ(t.groupOperands[1].valueType, 2);
    EXPECT_FALSE(t.groupOperands[2].hasValue);

    const Call& r = groups[1];
    EXPECT_EQ(r.group->kind, fastpane::kGroupRotation);
    EXPECT_EQ(r.group->isSystemElement, 0);
    EXPECT_STREQ(r.group->systemName, "");
    // A rotation group has four operands: visibility, pivotX, pivotY, rotation.
    ASSERT_EQ(r.groupOperands.size(), 4u);
    EXPECT_EQ(r.groupOperands[1].Float(), 12.0f);
    EXPECT_FALSE(r.groupOperands[2].hasValue);
    // Binding type 2 gives value type 0, yet the operand does have a value, as the next line
    // shows. A value type of 0 alone doesn't mean an empty reference.
    EXPECT_EQ(r.groupOperands[3].valueType, 0);
    EXPECT_EQ(r.groupOperands[3].Word(), 1u);

    recorder().SetAnswer(Op::addGroupNode, 2);
    // The group sent here was accepted before, so only the library's answer of 2 makes it fail.
    EXPECT_EQ(offload_->addTranslationGroup(tilt), Status::FAILED);
}

TEST_F(UiOffloadTest, SystemGroupNamesOfAllThreeIds) {
    const std::pair<uint32_t, const char*> table[] = {{0xFFFFFFFD, "pelk.alarm.ui"},
                                                      {0xFFFFFFFE, "tilt.to.talk"},
                                                      {0xFFFFFFFF, "dot.notification"}};
    // Calls pile up in the recorder during the loop, so back() picks the one just made.
    for (const auto& [id, name] : table) {
        offload::TranslationGroup g;
        g.id = id;
        ASSERT_EQ(offload_->addTranslationGroup(g), Status::SUCCESS);
        EXPECT_STREQ(recorder().CallsOf(Op::addGroupNode).back().group->systemName, name);
    }
}

// --- Shapes.

TEST_F(UiOffloadTest, RectanglesResolveTheirConstantsAndColour) {
    // Shapes take plain numbers, not references: each binding is looked up when the shape is
    // added. The four primitives give a float size, an integer size, a colour, and a float that is
    // wrongly typed for a colour.
    ASSERT_EQ(offload_->addPrimitive(Float(1, 120.0f)), Status::SUCCESS);
    ASSERT_EQ(offload_->addPrimitive(Int32(2, 48)), Status::SUCCESS);
    ASSERT_EQ(offload_->addPrimitive(Uint32(3, 0x80112233)), Status::SUCCESS);
    ASSERT_EQ(offload_->addPrimitive(Float(4, 1.0f)), Status::SUCCESS);
    offload::RoundRectShape round;
    round.id = 20;
    round.width = Bind(1);
    round.height = Bind(2);
    // Nothing has id 99; the radius becomes 0 and the shape is still added.
    round.cornerRadius = Bind(99);
    round.shape = {2.5f, Bind(3), /*style*/ 0, /*antiAlias*/ true, /*dither*/ true};
    EXPECT_EQ(offload_->addRoundRectShape(round), Status::SUCCESS);
    offload::RectShape rect;
    rect.id = 21;
    rect.width = Bind(2);
    rect.shape = {1.0f, Bind(4), /*style*/ 1, false, false};  // a float colour gives 0
    EXPECT_EQ(offload_->addRectShape(rect), Status::SUCCESS);

    const auto shapes = recorder().CallsOf(Op::addShapeElement);
    ASSERT_EQ(shapes.size(), 2u);
    const auto& a = *shapes[0].shape;
    // The arguments are the id and the number of extra bytes, which is 0 for a shape without
    // pixels.
    EXPECT_EQ(shapes[0].args, (std::vector<double>{20, 0}));
    EXPECT_THAT(shapes[0].bytes, IsEmpty());
    EXPECT_EQ(a.kind, fastpane::kShapeRoundRect);
    EXPECT_EQ(a.width, 120.0f);
    // The integer 48 is converted to a float by value, not by reinterpreting its bits.
    EXPECT_EQ(a.height, 48.0f);
    EXPECT_EQ(a.cornerRadius, 0.0f);
    EXPECT_EQ(a.strokeWidth, 2.5f);
    // Style 0 gives fill 1, and style 1 in the second shape gives fill 0: the two are opposite.
    EXPECT_EQ(a.fill, 1);
    // Both shapes have the low 0x0001. Anti-aliasing and dithering together add 0x0500 here, and
    // the second shape, with both off, has none of it.
    EXPECT_EQ(a.setting, 0x0501);
    // The lowest and the third byte change places: 0x80112233 becomes 0x80332211, with the top
    // byte 0x80 and the 0x22 staying where they were.
    EXPECT_EQ(shapes[0].shapeColor, 0x80332211u);
    const auto& b = *shapes[1].shape;
    EXPECT_EQ(b.kind, fastpane::kShapeRect);
    EXPECT_EQ(b.width, 48.0f);
    // The height was never set, so its default binding resolves to nothing and gives 0.
    EXPECT_EQ(b.height, 0.0f);
    EXPECT_EQ(b.fill, 0);
    EXPECT_EQ(b.setting, 0x0001);
    EXPECT_EQ(shapes[1].shapeColor, 0u);

    recorder().SetAnswer(Op::addShapeElement, 1);
    EXPECT_EQ(offload_->addRectShape(rect), Status::INVALID_ARGUMENT);
}

// Shared memory from the system's "ashmem" allocator, filled with `bytes`.
hidl_memory AshmemWith(const std::vector<uint8_t>& bytes) {
    // The allocator object is created in this process, so no allocator service has to be running.
    sp<::android::hidl::allocator::V1_0::IAllocator> allocator =
        new ::android::hidl::allocator::V1_0::implementation::AshmemAllocator();
    hidl_memory memory;
    // `m` is only lent for the time of the callback, so it is copied into `memory` to outlive it.
    allocator->allocate(bytes.size(), [&](bool ok, const hidl_memory& m) {
        EXPECT_TRUE(ok);
        memory = m;
    });
    sp<::android::hidl::memory::V1_0::IMemory> mapped = ::android::hardware::mapMemory(memory);
    // A check that goes on, because the stopping ASSERT form can't be used in a function that
    // returns a value; the test for null below guards the access instead.
    EXPECT_NE(mapped, nullptr);
    if (mapped != nullptr) {
        // Writes through a mapped IMemory go between update() and commit(); without the commit
        // other users of the memory may not see them.
        mapped->update();
        std::memcpy(mapped->getPointer(), bytes.data(), bytes.size());
        mapped->commit();
    }
    return memory;
}

TEST_F(UiOffloadTest, BitmapsAreCopiedOutOfSharedMemory) {
    LogCapture log(LogCapture::Echo::kSilent);
    std::vector<uint8_t> pixels(32 * 8);
    // 7 is odd, so the 256 bytes are all different, and a copy that is shifted, cut short or
    // repeated can't compare equal.
    for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = uint8_t(i * 7 + 1);
    offload::BitmapDrawable drawable;
    drawable.id = 30;
    drawable.bitmap = {32, 8, 32, 56, AshmemWith(pixels)};
    EXPECT_EQ(offload_->addBitmapDrawable(drawable), Status::SUCCESS);
    drawable.id = 31;
    drawable.bitmap.format = 1;
    // The recorder still notes a call it answers with an error, which is why two shapes are
    // expected below.
    recorder().SetAnswer(Op::addShapeElement, 4);
    EXPECT_EQ(offload_->addBitmapDrawable(drawable), Status::NO_MEMORY);

    const auto shapes = recorder().CallsOf(Op::addShapeElement);
    ASSERT_EQ(shapes.size(), 2u);
    EXPECT_EQ(shapes[0].bytes, pixels);
    // Here the second argument is the real byte count, 32 * 8 = 256.
    EXPECT_EQ(shapes[0].args, (std::vector<double>{30, double(pixels.size())}));
    EXPECT_EQ(shapes[0].shape->kind, fastpane::kShapeBitmap);
    EXPECT_EQ(shapes[0].shape->bitmapWidth, 32);
    EXPECT_EQ(shapes[0].shape->bitmapHeight, 8);
    // Format 56 gives the alpha-only colour format; format 1, used for the second drawable, gives
    // the default one.
    EXPECT_EQ(shapes[0].shape->colorFormat, fastpane::kColorFormatAlpha8);
    EXPECT_EQ(shapes[1].shape->colorFormat, fastpane::kColorFormatDefault);
    EXPECT_TRUE(
        log.Contains(ANDROID_LOG_ERROR, "FastpaneHAL", "addBitmapDrawable: saveResource  0"));
    // The log line carries the library's own code, 4, and not the Status made from it.
    EXPECT_TRUE(
        log.Contains(ANDROID_LOG_ERROR, "FastpaneHAL", "addBitmapDrawable: saveResource  4"));
}

// Goes through three memories that can't be copied: one that claims too much, one without a
// descriptor and one without a handle. Each must give FAILED before the library sees a shape.
TEST_F(UiOffloadTest, BitmapMemoryThatCannotBeReadIsRefused) {
    LogCapture log(LogCapture::Echo::kSilent);
    const std::vector<uint8_t> pixels(64, 0x5A);
    const hidl_memory real = AshmemWith(pixels);
    offload::BitmapDrawable drawable;
    drawable.id = 40;
    // A size past the end of the descriptor: mapping it would fault on the copy.
    drawable.bitmap.memory = hidl_memory("ashmem", real.handle(), 4096 * 4);
    EXPECT_EQ(offload_->addBitmapDrawable(drawable), Status::FAILED);
    EXPECT_TRUE(log.Contains(ANDROID_LOG_ERROR, "FastpaneHAL",
                             "Failed to mmap ashmem-backed HIDL memory 40"));
    // A handle without descriptors.
    native_handle_t* empty = native_handle_create(0, 0);
    drawable.id = 41;
    drawable.bitmap.memory = hidl_memory("ashmem", empty, 64);
    EXPECT_EQ(offload_->addBitmapDrawable(drawable), Status::FAILED);
    // A hidl_memory built from a raw handle doesn't take ownership, so the test frees it. The
    // drawable must not be used again until its memory is replaced, which happens next.
    native_handle_delete(empty);
    // No handle at all.
    drawable.bitmap.memory = hidl_memory();
    EXPECT_EQ(offload_->addBitmapDrawable(drawable), Status::FAILED);
    EXPECT_THAT(recorder().CallsOf(Op::addShapeElement), IsEmpty());
}

// --- Texts and fonts.

TEST_F(UiOffloadTest, StaticTextsCarryAGlyphTable) {
    // The text has three glyphs but only three of the six coordinates they need, so the table has
    // to be filled up with zeros.
    ASSERT_EQ(offload_->addPrimitive(Uint32(1, 0xFF0000FF)), Status::SUCCESS);
    offload::StaticText text;
    text.id = 50;
    text.color = Bind(1);
    text.text = "Hi!";
    text.glyphIds = std::vector<uint32_t>{0x41, 0x42, 0x43};
    text.positions =
        std::vector<float>{1.0f, 2.0f, 3.0f};  // the third glyph has none, the second only x
    text.font = {9, 18.5f, 0};
    EXPECT_EQ(offload_->addStaticText(text), Status::SUCCESS);

    const Call call = OnlyCall(Op::addTextElement);
    EXPECT_EQ(call.args, (std::vector<double>{9, 18.5}));
    EXPECT_THAT(call.ids, ElementsAre(0x41, 0x42, 0x43));
    EXPECT_EQ(call.textRecord->id, 50u);
    // A static text goes out as "%s" and has no value, as the last check shows; what is drawn is
    // given by the glyph table.
    EXPECT_EQ(call.textFormat, "%s");
    EXPECT_EQ(call.textColor.size, 4);
    // The same byte swap as for shapes: 0xFF0000FF becomes 0xFFFF0000.
    EXPECT_EQ(call.textColor.Word(), 0xFFFF0000u);
    EXPECT_EQ(call.textGlyphs.id, 50u);
    EXPECT_EQ(call.textGlyphs.type, fastpane::kTypeGlyphTable);
    EXPECT_EQ(call.textGlyphs.valueType, 6);
    // Three glyphs of 12 bytes each: id, x and y. This one stops the test on failure, because the
    // copy below reads all 36 bytes.
    ASSERT_EQ(call.textGlyphs.size, 36);
    fastpane::Glyph glyphs[3];
    std::memcpy(glyphs, call.textGlyphs.bytes.data(), sizeof(glyphs));
    EXPECT_EQ(glyphs[0].id, 0x41u);
    EXPECT_EQ(glyphs[0].x, 1.0f);
    EXPECT_EQ(glyphs[0].y, 2.0f);
    // Glyph i takes positions 2i and 2i+1. Glyph 1 finds x = 3 at position 2, while its y at
    // position 3 is past the end and becomes 0.
    EXPECT_EQ(glyphs[1].x, 3.0f);
    EXPECT_EQ(glyphs[1].y, 0.0f);
    EXPECT_EQ(glyphs[2].id, 0x43u);
    EXPECT_EQ(glyphs[2].x, 0.0f);
    EXPECT_FALSE(call.textValue.hasValue);
}

// A dynamic text bound to a binary node with operator 15 takes its format from the first operand
// and its value from the second. Bound to anything else that has a value, it shows that value with
// the default format.
TEST_F(UiOffloadTest, DynamicTextsTakeTheirFormatFromANumberFormatNode) {
    ASSERT_EQ(offload_->addPrimitive(Uint32(1, 12)), Status::SUCCESS);
    ASSERT_EQ(offload_->addNumberFormatResource({2, 4, 1, 0, 0, 0}), Status::SUCCESS);
    // Zero-pad digits decide alone: width 4 and precision 1 are ignored, and the text is "%2d".
    ASSERT_EQ(offload_->addNumberFormatResource({3, 4, 1, 2, 0, 0}), Status::SUCCESS);
    ASSERT_EQ(offload_->addNumberFormatResource({4, 0, 0, 0, 0, 0}), Status::SUCCESS);
    // The format comes first and the value second. A failed check leaves only this lambda, so the
    // test itself would go on.
    const auto formatNode = [&](uint32_t id, uint32_t format, uint8_t op) {
        ASSERT_EQ(offload_->addBinaryOperation({id, static_cast<offload::BinaryOperationType>(op),
                                                Bind(format, 2), Bind(1, 3)}),
                  Status::SUCCESS);
    };
    formatNode(10, 2, 15);  // width and precision: fixed point, value type 4
    formatNode(11, 3, 15);  // zero-pad digits: integer, value type 0
    formatNode(12, 4, 15);  // neither: empty format, value type kept
    formatNode(13, 2, 3);   // another operator: no value
    // This key was not registered with the recorder, so it is stored as text; the row for id 14
    // expects the name type for that reason.
    ASSERT_EQ(offload_->addOffloadMetric({14, "vhm.day.steps"}), Status::SUCCESS);

    struct Case {
        uint32_t value;
        const char* format;
        bool hasValue;
        uint8_t type, valueType;
    };
    // Rows 10 to 12 share the value 12 and differ only in the format, which also sets the value
    // type: 4 for fixed point, 0 for integers, and the binding's own 1 when the format is empty.
    // Rows 13 and 99 have no value but are still sent, with "%d".
    const Case cases[] = {
        {10, "%4.1f", true, fastpane::kTypeUint32, 4},  {11, "%2d", true, fastpane::kTypeUint32, 0},
        {12, "", true, fastpane::kTypeUint32, 1},       {13, "%d", false, 0, 0},
        {14, "%d", true, fastpane::kTypeMetricName, 0}, {99, "%d", false, 0, 0}};
    for (const Case& c : cases) {
        // Empties only the recorder, so OnlyCall() sees one text per row; the sources in
        // `offload_` stay for all the rows.
        recorder().Clear();
        offload::DynamicText text;
        text.id = 60;
        text.value = Bind(c.value);
        text.font = {5, 20.0f, 0};
        ASSERT_EQ(offload_->addDynamicText(text), Status::SUCCESS);
        EXPECT_EQ(OnlyCall(Op::findNumberFormat).text, "todo");
        const Call call = OnlyCall(Op::addTextElement);
        EXPECT_EQ(call.textFormat, c.format) << c.value;
        EXPECT_THAT(call.ids, IsEmpty());
        EXPECT_EQ(call.textValue.hasValue, c.hasValue) << c.value;
        EXPECT_EQ(call.textValue.type, c.type) << c.value;
        EXPECT_EQ(call.textValue.valueType, c.valueType) << c.value;
        // Only these rows refer to primitive 1; the others hold a metric name or nothing, so there
        // is no word to compare.
        if (c.type == fastpane::kTypeUint32) {
            EXPECT_EQ(call.textValue.Word(), 12u);
        }
    }
    // A format the library knows under "todo" replaces "%d".
    fastpane::UiManager::getInstance()->interface->addNumberFormat({"todo", "%5d"},
                                                                   {"todo", "%5d"});
    offload::DynamicText text;
    // Id 14 gave "%d" in the table above, so the new text can only come from the library's entry.
    text.value = Bind(14);
    ASSERT_EQ(offload_->addDynamicText(text), Status::SUCCESS);
    EXPECT_EQ(recorder().CallsOf(Op::addTextElement).back().textFormat, "%5d");
}

TEST_F(UiOffloadTest, FontsAndLibraryAnswers) {
    offload::TtfFontResource font;
    font.id = 70;
    font.ttfData = std::vector<uint8_t>{0x00, 0x01, 0x00, 0x00, 0x42};
    // For fonts an answer of 3 counts as success. The mapping differs from call to call:
    // setRootResourceId() and setBrightnessConfiguration() turn the same 3 into FAILED.
    const std::pair<int, Status> answers[] = {{0, Status::SUCCESS},
                                              {1, Status::INVALID_ARGUMENT},
                                              {2, Status::FAILED},
                                              {3, Status::SUCCESS},
                                              {4, Status::NO_MEMORY}};
    for (const auto& [code, status] : answers) {
        recorder().SetAnswer(Op::addFont, code);
        EXPECT_EQ(offload_->addTtfFontResource(font), status) << code;
    }
    const auto calls = recorder().CallsOf(Op::addFont);
    ASSERT_EQ(calls.size(), 5u);
    // The data has zero bytes in it, so this also shows that it is passed by length and not cut at
    // the first zero.
    EXPECT_EQ(calls[0].bytes, std::vector<uint8_t>(font.ttfData));
    EXPECT_EQ(calls[0].args, (std::vector<double>{70, 5}));
    EXPECT_EQ(calls[0].font->id, 70u);
    EXPECT_EQ(calls[0].font->byteCount, 5u);
}

// --- Reset, display control, brightness.

TEST_F(UiOffloadTest, ResetResetsTheLibraryBeforeReleasingItsBlocks) {
    // Two entries, one pointing at the other, so the store has blocks to release. Nodes hold bare
    // pointers to blocks, which is why the library has to let go of the layout first.
    ASSERT_EQ(offload_->addPrimitive(Uint32(1, 5)), Status::SUCCESS);
    ASSERT_EQ(offload_->addUnaryOperation({2, offload::UnaryOperationType::NOT, Bind(1)}),
              Status::SUCCESS);
    EXPECT_EQ(offload_->reset(), Status::SUCCESS);
    EXPECT_THAT(recorder().Ops(),
                ElementsAre(Op::resetLayoutFirst, Op::resetLayoutSecond, Op::resetLayoutFinal));
    EXPECT_THAT(offload_->store().dataSources(), IsEmpty());
    EXPECT_THAT(offload_->store().primitives(), IsEmpty());
    // Any one failing step makes reset() fail, but the remaining steps still run: three calls are
    // recorded in each round.
    for (Op op : {Op::resetLayoutFirst, Op::resetLayoutSecond, Op::resetLayoutFinal}) {
        recorder().Clear();
        recorder().SetAnswer(op, 1);
        EXPECT_EQ(offload_->reset(), Status::FAILED) << fastpane::testing::OpName(op);
        EXPECT_EQ(recorder().Ops().size(), 3u);
    }
}

TEST_F(UiOffloadTest, RootDisplayAndBrightnessCalls) {
    LogCapture log(LogCapture::Echo::kSilent);
    EXPECT_EQ(offload_->setRootResourceId(7), Status::SUCCESS);
    EXPECT_EQ(OnlyCall(Op::setRootId).args, (std::vector<double>{7}));
    // Setting the root also applies the layout, in this order; a failure of either one makes the
    // whole call fail.
    EXPECT_THAT(recorder().Ops(), ElementsAre(Op::setRootId, Op::applyLayout));
    for (Op op : {Op::setRootId, Op::applyLayout}) {
        recorder().Clear();
        recorder().SetAnswer(op, 3);
        EXPECT_EQ(offload_->setRootResourceId(7), Status::FAILED);
    }

    recorder().Clear();
    EXPECT_EQ(offload_->beginDisplayControl(), Status::SUCCESS);
    offload_->endDisplayControl();
    recorder().SetAnswer(Op::acquireDisplay, 6);
    EXPECT_EQ(offload_->beginDisplayControl(), Status::FAILED);
    // The refused second attempt was recorded as well, and it isn't followed by a release.
    EXPECT_THAT(recorder().Ops(),
                ElementsAre(Op::acquireDisplay, Op::releaseDisplay, Op::acquireDisplay));

    // 54321 is above 32767, so a detour through a signed 16-bit number would show. A float holds
    // it exactly, which allows the plain comparison below.
    recorder().SetBrightness(54321);
    EXPECT_EQ(offload_->fetchDisplayBrightnessValue(), 54321);
    EXPECT_EQ(offload_->fetchDisplayBrightnessValueFloat(), 54321.0f);
    EXPECT_TRUE(log.Contains(ANDROID_LOG_DEBUG, "FastpaneHAL",
                             "fetchDisplayBrightnessValue value = 54321"));

    recorder().Clear();
    EXPECT_EQ(offload_->setBrightnessConfiguration(true, true, 300, {1, 2}, {3, 4}, {5, 6}),
              Status::SUCCESS);
    // 300 is larger than a byte can hold, so a narrowed value would be noticed.
    EXPECT_EQ(OnlyCall(Op::setTtbConfiguration).args, (std::vector<double>{300, 1}));
    const Call curves = OnlyCall(Op::setBrightnessCurves);
    EXPECT_EQ(curves.args, (std::vector<double>{1}));
    // The library takes four curves, made from three lists: the first list twice, then the third,
    // then the second. Swapping the last two would still compile, so this check is what fixes the
    // order.
    EXPECT_EQ(curves.curves, (std::vector<std::vector<uint16_t>>{{1, 2}, {1, 2}, {5, 6}, {3, 4}}));
    // Here an answer of 1 is FAILED and 5 is INVALID_ARGUMENT, whereas for fonts and shapes 1 is
    // the invalid argument.
    const std::pair<int, Status> answers[] = {
        {5, Status::INVALID_ARGUMENT}, {1, Status::FAILED}, {3, Status::FAILED}};
    for (const auto& [code, status] : answers) {
        recorder().SetAnswer(Op::setBrightnessCurves, code);
        EXPECT_EQ(offload_->setBrightnessConfiguration(false, false, 0, {}, {}, {}), status);
    }
}

// These methods have no data to give, but each must still run its callback before it returns; the
// counters are read right after the calls.
TEST_F(UiOffloadTest, CallbackMethodsAnswerOnce) {
    int snapshots = 0, frames = 0, bindings = 0;
    offload_->fetchDataSnapshot([&](const auto& list) {
        ++snapshots;
        EXPECT_EQ(list.size(), 0u);
    });
    offload_->readFramebuffer([&](Status s, const offload::BitmapDrawable& b) {
        ++frames;
        EXPECT_EQ(s, Status::FAILED);
        // A failed read hands over a drawable without memory, so a client has to look at the
        // status before it maps anything.
        EXPECT_FALSE(b.bitmap.memory.valid());
    });
    offload_->evaluateBinding(3, [&](Status s, const auto& list) {
        ++bindings;
        EXPECT_EQ(s, Status::FAILED);
        EXPECT_EQ(list.size(), 0u);
    });
    EXPECT_EQ(snapshots + frames + bindings, 3);
    EXPECT_EQ(offload_->setHBMConfiguration({}), Status::SUCCESS);
    EXPECT_EQ(offload_->setLocaleConfig({}), Status::SUCCESS);
    EXPECT_THAT(recorder().Ops(), IsEmpty());
}

// --- Out of memory.

TEST(UiOffloadMemory, AFailedBlockAllocationAppendsNothing) {
    // Not part of the fixture, because the allocator has to be passed to the constructor; the
    // recorder is therefore prepared here by hand.
    Recorder::Instance().Clear();
    Recorder::SetInterfacePresent(true);
    // The number of blocks the allocator still grants. The lambda holds it by reference, so
    // changing it below affects the object already made.
    size_t allowed = 0;
    sp<DisplayOffload> d = new DisplayOffload([&](size_t size) -> void* {
        if (allowed == 0) return nullptr;
        --allowed;
        return std::malloc(size);
    });
    d->init();
    EXPECT_EQ(d->addPrimitive(Uint32(1, 5)), Status::NO_MEMORY);
    offload::Primitive wide = Uint32(2, 0);
    wide.value.int64Val(1);
    EXPECT_EQ(d->addPrimitive(wide), Status::SUCCESS);  // needs no block
    // The operand has no value, but the node itself needs a block, so the operation fails.
    EXPECT_EQ(d->addUnaryOperation({3, offload::UnaryOperationType::NOT, Bind(2)}),
              Status::NO_MEMORY);
    allowed = 1;  // the measured id, but not the node
    // A measure needs two blocks. The one granted goes to the id, which brings `allowed` back to 0
    // for all the calls below.
    EXPECT_EQ(d->addUnaryOperation({3, offload::UnaryOperationType::MEASURE_WIDTH, Bind(2)}),
              Status::NO_MEMORY);
    EXPECT_EQ(d->addOffloadMetric({4, "oem.x"}), Status::NO_MEMORY);
    EXPECT_EQ(d->addRectShape({}), Status::NO_MEMORY);
    EXPECT_EQ(d->addStaticText({}), Status::NO_MEMORY);
    EXPECT_EQ(d->addDynamicText({}), Status::NO_MEMORY);
    EXPECT_EQ(d->addNumberFormatResource({5, 1, 1, 1, 0, 0}), Status::NO_MEMORY);
    // Only the 64-bit primitive is left. None of the failed calls added an entry, not even the
    // measure that got its first block.
    EXPECT_EQ(d->store().dataSources().size(), 1u);
    // Shapes and texts that run out of memory give up before they call the library.
    EXPECT_THAT(Recorder::Instance().CallsOf(Op::addShapeElement), IsEmpty());
    EXPECT_THAT(Recorder::Instance().CallsOf(Op::addTextElement), IsEmpty());
}

// --- Wrist orientation callback.

TEST_F(UiOffloadTest, OrientationsReachTheLibraryMapped) {
    LogCapture log(LogCapture::Echo::kSilent);
    sp<WritstOrientation_cb> callback =
        new WritstOrientation_cb(fastpane::UiManager::getInstance());
    // The three values that pass unchanged, their neighbours 0 and 4, and the largest value a byte
    // can hold.
    for (uint8_t value : {0, 1, 2, 3, 4, 255}) {
        EXPECT_TRUE(callback->onOrientationChange(static_cast<wrist::Orientation>(value)).isOk());
    }
    std::vector<double> forwarded;
    for (const Call& c : recorder().CallsOf(Op::setOrientation)) forwarded.push_back(c.args[0]);
    // Six reports give six calls: values outside 1-3 are sent as 0 and not dropped.
    EXPECT_EQ(forwarded, (std::vector<double>{0, 1, 2, 3, 0, 0}));
    EXPECT_TRUE(
        log.Contains(ANDROID_LOG_ERROR, "FastpaneHAL",
                     "onOrientationChange : Recieved the onOrientationChange callback 255 \n"));

    // Made before init(): logged and dropped.
    recorder().Clear();
    // A null manager is what register_for_wrist_callback() hands over while init() has not run.
    sp<WritstOrientation_cb> early = new WritstOrientation_cb(nullptr);
    EXPECT_TRUE(early->onOrientationChange(wrist::Orientation::ROTATED_90).isOk());
    EXPECT_THAT(recorder().Ops(), IsEmpty());
}

}  // namespace
}  // namespace vendor::wlx::hardware::displayoffload::V2_0::implementation
