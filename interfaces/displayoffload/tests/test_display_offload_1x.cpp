/*
 * Implements the 1.1 display offload interface as a test double, together with the sample
 * arguments for it and a table that calls its status methods with them. In recording mode a status
 * method sends its arguments again through a BpHwDisplayOffload proxy into binder_, and Answer
 * turns the request captured there into the returned status. The void methods bypass the proxy:
 * they either store a fixed code in lastCode_ or pass samples to their callback. Since binder_ is
 * shared by all recorded calls, Answer holds lock_ from the send until the digest is computed.
 */
#include "test_display_offload_1x.h"

#include <vendor/vantor_quorvel/displayoffload/1.1/BpHwDisplayOffload.h>

namespace wv_test {

namespace {

// Calling binding() makes the string the active member of the union, so the record carries a name
// rather than a number. Constant selects the float member instead.
V1_0::BindableFloat Bound(const char* binding) {
    V1_0::BindableFloat f;
    f.binding(binding);
    return f;
}

V1_0::BindableFloat Constant(float value) {
    V1_0::BindableFloat f;
    f.value(value);
    return f;
}

// A null `binding` is the switch between the two union members: Color(nullptr) gives the fixed
// value 0xff102030, Color("c") gives the binding "c".
V1_0::BindableColor Color(const char* binding) {
    V1_0::BindableColor c;
    if (binding) {
        c.binding(binding);
    } else {
        c.value(0xff102030u);
    }
    return c;
}

// Writes a rising run of bytes, so a shifted or truncated block differs from the expected one. N
// is deduced from the field, which means a block is always filled to its end. The cast keeps the
// low eight bits, so a run wraps: first = 0xfe gives fe, ff, 00.
template <size_t N>
void Fill(::android::hardware::hidl_array<uint8_t, N>& block, uint8_t first) {
    for (size_t i = 0; i < N; ++i) block[i] = static_cast<uint8_t>(first + i);
}

V1_0::KeyValuePair Pair(const char* key, std::initializer_list<uint8_t> value) {
    V1_0::KeyValuePair p;
    p.key = key;
    p.value = hidl_vec<uint8_t>(value);
    return p;
}

}  // namespace

// Uses fixed values only, so two separately built instances have the same content and their
// requests can be compared by digest. Each Fill call here starts at a different byte, which makes
// two swapped blocks visible: translation.leadingFields starts at 1 and its trailingFields at 9.
// Keep the start values distinct when adding a record. A changed value also changes the digest of
// the requests that carry it.
Samples1x::Samples1x() {
    lux = hidl_vec<uint16_t>{1, 2, 3};
    nbm = hidl_vec<uint16_t>{9};
    command = hidl_vec<uint8_t>{0xc0, 0xde};
    Fill(translation.leadingFields, 1);
    translation.children = hidl_vec<uint32_t>{4, 5};
    Fill(translation.trailingFields, 9);
    Fill(rotation.leadingFields, 0x11);
    rotation.children = hidl_vec<uint32_t>{6};
    Fill(rotation.middleFields, 0x19);
    rotation.rotation = Bound("time.second.angle");
    Fill(png.leadingFields, 0x21);
    // Only the first four bytes of a PNG signature, not an image that could be decoded; the bytes
    // are merely carried.
    png.pngData = hidl_vec<uint8_t>{0x89, 'P', 'N', 'G'};
    Fill(png.middleFields, 0x29);
    png.color = Color(nullptr);
    expression.name = "expr";
    expression.expression = "a + b";
    constant.name = "pi";
    constant.value.stringValue("3.14");
    metric.name = "steps";
    metric.source = "vhm.day.steps";
    metric.format = "";
    offloadString.name = "days";
    offloadString.values = hidl_vec<::android::hardware::hidl_string>{"Mon", "Tue", ""};
    offloadString.fallback = "?";
    linear.name = "linear";
    Fill(linear.trailingFields, 0x31);
    modulo.name = "modulo";
    Fill(modulo.trailingFields, 0x39);
    range.name = "range";
    range.bounds = hidl_vec<uint32_t>{10, 20};
    range.values = hidl_vec<::android::hardware::hidl_string>{"low", "high"};
    Fill(font.leadingFields, 0x41);
    font.ttfData = hidl_vec<uint8_t>{0, 1, 0, 0};
    Fill(sheet.leadingFields, 0x51);
    sheet.pngData = hidl_vec<uint8_t>{1, 2, 3};
    Fill(sheet.middleFields, 0x59);
    // Filled completely before it is handed to spriteSheetInfo below, because the union takes a
    // copy: a later change to this local would not reach the sample.
    V1_0::ProportionalFont proportional;
    proportional.glyphWidths = hidl_vec<uint16_t>{7, 8};
    proportional.glyphHeight = 12;
    proportional.kerning.firstGlyphs = hidl_vec<uint16_t>{1};
    proportional.kerning.secondGlyphs = hidl_vec<uint16_t>{2};
    proportional.kerning.adjustments = hidl_vec<uint32_t>{0xfffffffe};
    sheet.spriteSheetInfo.proportional(proportional);
    sheet.characters = "0123456789";
    Fill(sheet.trailingFields, 0x61);
    Fill(stringResource.leadingFields, 0x71);
    stringResource.text.glyphIndexBindings(
        hidl_vec<::android::hardware::hidl_string>{"time.hour24", "time.minute"});
    Fill(stringResource.middleFields, 0x79);
    stringResource.textColor = Color("oem.color");
    Fill(stringResource.middleFields2, 0x81);
    stringResource.glyphs = hidl_vec<uint16_t>{3, 4};
    stringResource.positions = hidl_vec<uint32_t>{5, 6};
    Fill(custom.leadingFields, 0x91);
    // Serves two purposes: the argument of sendCustomResource and the result that
    // fetchDataSnapshot returns. A change here affects both.
    custom.pairs = hidl_vec<V1_0::KeyValuePair>{Pair("uint8:x", {1}), Pair("", {})};
    Fill(rect.leadingFields, 0xa1);
    // One record with both union members: the width is a binding and the height a number, so
    // mixing up the two fields or the two members shows.
    rect.width = Bound("w");
    rect.height = Constant(2.5f);
    Fill(rect.shape.leadingFields, 0xa9);
    rect.shape.color = Color("c");
    Fill(rect.shape.trailingFields, 0xb1);
    Fill(roundRect.leadingFields, 0xb9);
    roundRect.width = Constant(1.0f);
    roundRect.height = Constant(2.0f);
    roundRect.cornerRadius = Bound("r");
    roundRect.shape.color = Color(nullptr);
    Fill(arc.leadingFields, 0xc1);
    arc.width = Constant(1.0f);
    arc.height = Constant(1.0f);
    arc.startAngle = Constant(0.0f);
    arc.sweepAngle = Bound("vhm.day.steps.angle");
    arc.shape.color = Color(nullptr);
    Fill(arc.trailingFields, 0xc9);
    strftime.name = "clock";
    strftime.format = "%H:%M";
    Fill(strftime.trailingFields, 0xd1);
    Fill(staticText.leadingFields, 0xd9);
    staticText.text = "";
    staticText.textParam.color = Color("text.color");
    Fill(dynamicText.leadingFields, 0xe1);
    dynamicText.strings = hidl_vec<::android::hardware::hidl_string>{"a", "bc"};
    dynamicText.textParam.color = Color(nullptr);
    numberFormat.name = "nf";
    Fill(numberFormat.trailingFields, 0xe9);
    floor.name = "";
    ceil.name = "ceil";
    reciprocal.name = "1/x";
    locale.plusSignPrefix = "+";
    // The elements are 32-bit character codes, not digit values: '0' is stored as 48 and '9' as
    // 57.
    locale.digits = hidl_vec<uint32_t>{'0', '1', '2', '3', '4', '5', '6', '7', '8', '9'};
}

// The first column is the transaction code expected for the call, to be compared with the code
// Answer stores in lastCode_. The codes are not contiguous: 6 is missing because endDisplay
// returns no status, and 22 is skipped between sendCustomResource and sendRectShapeResource. An
// index into the table is therefore not a code: index 5 holds code 7.
const std::vector<StatusCase1x>& StatusCases1x() {
    using I = V1_1::IDisplayOffload;
    using S = Samples1x;
    // Built once, on the first call, and kept until the process ends, so callers may hold on to
    // the returned reference. The lambdas capture nothing and receive the interface and the
    // samples anew on each call.
    static const std::vector<StatusCase1x> kCases = {
        {1, "reset", [](I& i, const S&) { return i.reset(); }},
        {2, "resetResource", [](I& i, const S&) { return i.resetResource(); }},
        {3, "setRootResourceId", [](I& i, const S&) { return i.setRootResourceId(0x7f); }},
        {4, "setBrightnessConfiguration",
         [](I& i, const S& s) { return i.setBrightnessConfiguration(true, s.lux, s.aod, s.nbm); }},
        {5, "beginDisplay", [](I& i, const S&) { return i.beginDisplay(); }},
        {7, "sendCustomCommand", [](I& i, const S& s) { return i.sendCustomCommand(s.command); }},
        {8, "sendTranslationGroup",
         [](I& i, const S& s) { return i.sendTranslationGroup(s.translation); }},
        {9, "sendRotationGroup", [](I& i, const S& s) { return i.sendRotationGroup(s.rotation); }},
        {10, "sendPngResource", [](I& i, const S& s) { return i.sendPngResource(s.png); }},
        {11, "sendOffloadExpression",
         [](I& i, const S& s) { return i.sendOffloadExpression(s.expression); }},
        {12, "sendOffloadConstant",
         [](I& i, const S& s) { return i.sendOffloadConstant(s.constant); }},
        {13, "sendOffloadMetric", [](I& i, const S& s) { return i.sendOffloadMetric(s.metric); }},
        {14, "sendOffloadString",
         [](I& i, const S& s) { return i.sendOffloadString(s.offloadString); }},
        {15, "sendLinearMetricMapping",
         [](I& i, const S& s) { return i.sendLinearMetricMapping(s.linear); }},
        {16, "sendModuloMapping", [](I& i, const S& s) { return i.sendModuloMapping(s.modulo); }},
        {17, "sendRangeMapping", [](I& i, const S& s) { return i.sendRangeMapping(s.range); }},
        {18, "sendTtfFontResource", [](I& i, const S& s) { return i.sendTtfFontResource(s.font); }},
        {19, "sendSpriteSheetPngResource",
         [](I& i, const S& s) { return i.sendSpriteSheetPngResource(s.sheet); }},
        {20, "sendStringResource",
         [](I& i, const S& s) { return i.sendStringResource(s.stringResource); }},
        {21, "sendCustomResource", [](I& i, const S& s) { return i.sendCustomResource(s.custom); }},
        {23, "sendRectShapeResource",
         [](I& i, const S& s) { return i.sendRectShapeResource(s.rect); }},
        {24, "sendRoundRectShapeResource",
         [](I& i, const S& s) { return i.sendRoundRectShapeResource(s.roundRect); }},
        {25, "sendArcPathResource", [](I& i, const S& s) { return i.sendArcPathResource(s.arc); }},
        {26, "sendStrftimeMapping",
         [](I& i, const S& s) { return i.sendStrftimeMapping(s.strftime); }},
        {27, "sendStaticTextResource",
         [](I& i, const S& s) { return i.sendStaticTextResource(s.staticText); }},
        {28, "sendDynamicTextResource",
         [](I& i, const S& s) { return i.sendDynamicTextResource(s.dynamicText); }},
        {29, "sendNumberFormatMapping",
         [](I& i, const S& s) { return i.sendNumberFormatMapping(s.numberFormat); }},
        {30, "sendFloorMapping", [](I& i, const S& s) { return i.sendFloorMapping(s.floor); }},
        {31, "sendCeilMapping", [](I& i, const S& s) { return i.sendCeilMapping(s.ceil); }},
        {32, "sendReciprocalMapping",
         [](I& i, const S& s) { return i.sendReciprocalMapping(s.reciprocal); }},
        {33, "setLocaleConfig", [](I& i, const S& s) { return i.setLocaleConfig(s.locale); }},
        {34, "beginRendering", [](I& i, const S&) { return i.beginRendering(); }},
    };
    return kCases;
}

// The proxy is constructed from binder_, so binder_ has to be declared before recorder_ in the
// class: members are initialized in declaration order, whatever the order of this list. Both are
// created even when `record` is false.
TestDisplayOffload11::TestDisplayOffload11(bool record)
    : record_(record),
      binder_(new RecordingBinder),
      recorder_(new V1_1::BpHwDisplayOffload(binder_)) {}

// Without recording it returns 0 at once: `send` is not run, the lock is not taken and lastCode_
// keeps its old value. When recording, code and request are read back from binder_ after the send,
// so the lock must cover all of it; otherwise another thread's call could come in between and be
// digested instead. The result is a digest carried in the enum type, so compare it as a number and
// not with the named status values.
V1_0::Status TestDisplayOffload11::Answer(const std::function<void(V1_1::IDisplayOffload&)>& send) {
    if (!record_) return static_cast<V1_0::Status>(0);
    std::lock_guard<std::mutex> guard(lock_);
    send(*recorder_);
    lastCode_ = binder_->code;
    return static_cast<V1_0::Status>(RequestDigest(binder_->request));
}

// Pastes `call` behind the proxy, so the argument must be a complete method call; commas inside
// its parentheses do not split it. Capturing by reference is enough because Answer runs the lambda
// before it returns, while the method's parameters still exist. The proxy's own result is
// discarded, since the digest is the answer.
#define WV_RECORD(call) Answer([&](V1_1::IDisplayOffload& recorder) { (void)recorder.call; })
// A method with one record argument, answered with its request's digest.
#define WV_RECORD_METHOD(name, Type) \
    Return<V1_0::Status> TestDisplayOffload11::name(const Type& r) { return WV_RECORD(name(r)); }

Return<V1_0::Status> TestDisplayOffload11::reset() { return WV_RECORD(reset()); }
Return<V1_0::Status> TestDisplayOffload11::resetResource() { return WV_RECORD(resetResource()); }
Return<V1_0::Status> TestDisplayOffload11::setRootResourceId(uint32_t rootId) {
    return WV_RECORD(setRootResourceId(rootId));
}
Return<V1_0::Status> TestDisplayOffload11::setBrightnessConfiguration(
    bool TTB_en, const hidl_vec<uint16_t>& lux, const hidl_vec<uint16_t>& aod,
    const hidl_vec<uint16_t>& nbm) {
    return WV_RECORD(setBrightnessConfiguration(TTB_en, lux, aod, nbm));
}
Return<V1_0::Status> TestDisplayOffload11::beginDisplay() { return WV_RECORD(beginDisplay()); }
// A void method has no status to carry a digest, so nothing is sent through the proxy and only the
// code is noted, in both modes. It must stay 6, the gap in StatusCases1x between beginDisplay (5)
// and sendCustomCommand (7).
Return<void> TestDisplayOffload11::endDisplay() {
    lastCode_ = 6;
    return ::android::hardware::Void();
}
Return<V1_0::Status> TestDisplayOffload11::sendCustomCommand(const hidl_vec<uint8_t>& command) {
    return WV_RECORD(sendCustomCommand(command));
}
// The macro uses one name for both the override and the proxy call, so a method cannot forward to
// a different one. The type must be exactly the interface's parameter type, or the definition
// matches no declaration.
WV_RECORD_METHOD(sendTranslationGroup, V1_0::TranslationGroup)
WV_RECORD_METHOD(sendRotationGroup, V1_0::RotationGroup)
WV_RECORD_METHOD(sendPngResource, V1_0::PngResource)
WV_RECORD_METHOD(sendOffloadExpression, V1_0::OffloadExpression)
WV_RECORD_METHOD(sendOffloadConstant, V1_0::OffloadConstant)
WV_RECORD_METHOD(sendOffloadMetric, V1_0::OffloadMetric)
WV_RECORD_METHOD(sendOffloadString, V1_0::OffloadString)
WV_RECORD_METHOD(sendLinearMetricMapping, V1_0::LinearMetricMapping)
WV_RECORD_METHOD(sendModuloMapping, V1_0::ModuloMapping)
WV_RECORD_METHOD(sendRangeMapping, V1_0::RangeMapping)
WV_RECORD_METHOD(sendTtfFontResource, V1_0::TtfFontResource)
WV_RECORD_METHOD(sendSpriteSheetPngResource, V1_0::SpriteSheetPngResource)
WV_RECORD_METHOD(sendStringResource, V1_0::StringResource)
WV_RECORD_METHOD(sendCustomResource, V1_0::CustomResource)
Return<void> TestDisplayOffload11::readFramebuffer(readFramebuffer_cb _hidl_cb) {
    // Answers the same in both modes and leaves lastCode_ alone. The nonzero status 7 differs from
    // the 0 of an unrecorded status method, so a reply that lost its status is noticeable. The
    // image is a member and outlives the callback.
    _hidl_cb(static_cast<V1_0::Status>(7), samples_.png);
    return ::android::hardware::Void();
}
WV_RECORD_METHOD(sendRectShapeResource, V1_1::RectShapeResource)
WV_RECORD_METHOD(sendRoundRectShapeResource, V1_1::RoundRectShapeResource)
WV_RECORD_METHOD(sendArcPathResource, V1_1::ArcPathResource)
WV_RECORD_METHOD(sendStrftimeMapping, V1_1::StrftimeMapping)
WV_RECORD_METHOD(sendStaticTextResource, V1_1::StaticTextResource)
WV_RECORD_METHOD(sendDynamicTextResource, V1_1::DynamicTextResource)
WV_RECORD_METHOD(sendNumberFormatMapping, V1_1::NumberFormatMapping)
WV_RECORD_METHOD(sendFloorMapping, V1_1::FloorMapping)
WV_RECORD_METHOD(sendCeilMapping, V1_1::CeilMapping)
WV_RECORD_METHOD(sendReciprocalMapping, V1_1::ReciprocalMapping)
WV_RECORD_METHOD(setLocaleConfig, V1_1::LocaleConfig)
Return<V1_0::Status> TestDisplayOffload11::beginRendering() { return WV_RECORD(beginRendering()); }
// Like endDisplay, notes its code without sending anything; 35 directly follows beginRendering's
// 34, the last entry of StatusCases1x.
Return<void> TestDisplayOffload11::endRendering() {
    lastCode_ = 35;
    return ::android::hardware::Void();
}
Return<void> TestDisplayOffload11::fetchDataSnapshot(fetchDataSnapshot_cb _hidl_cb) {
    // Returns two pairs, "uint8:x" with the single byte 1 and a second one whose value has no
    // bytes, so the reply covers nested vectors with and without content. A client can compare it
    // with custom.pairs of its own Samples1x.
    _hidl_cb(samples_.custom.pairs);
    return ::android::hardware::Void();
}

}  // namespace wv_test
