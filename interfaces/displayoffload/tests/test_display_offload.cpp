/*
 * Makes calls comparable: with recording on, a status method replays its arguments through a
 * private proxy into a recording binder and answers with a hash of the request bytes, cast to a
 * status. Samples supplies the arguments and StatusCases the calls, so a test can run one call in
 * two places and compare two numbers. The hash leaves out pointers and ownership flags, which
 * differ between sender and receiver. The binder keeps the latest request, so a lock covers replay
 * and hashing together. The 2.1 part also remembers the inode of a received pipe, so that
 * descriptors still open on it can be counted.
 */
#include "test_display_offload.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vendor/vantor_quorvel/displayoffload/2.0/BpHwDisplayOffload.h>
#include <vendor/vantor_quorvel/displayoffload/2.0/BpHwDisplayOffloadNavigation.h>

#include <map>

namespace wv_test {

namespace {

// Takes the type as a raw number, so the samples need no enumerator names; 4, for instance, is
// FLOAT.
V2_0::BindingPtr Ptr(uint32_t id, uint16_t type) {
    return {id, static_cast<V2_0::BindingType>(type)};
}

// The two flags at the end differ on purpose of comparison: equal values would hide an exchange of
// these neighbouring bytes.
V2_0::ShapeParam Shape(float width) { return {width, Ptr(0xff112233u, 3), 1, true, false}; }

// Key and value are copied into the pair, so the caller's temporary list may go away. An empty
// list gives an empty vector.
V1_0::KeyValuePair Pair(const char* key, std::initializer_list<uint8_t> value) {
    V1_0::KeyValuePair p;
    p.key = key;
    p.value = hidl_vec<uint8_t>(value);
    return p;
}

// 32-bit FNV-1a. The running hash goes in and comes out, so several ranges hash like one
// continuous stream; a length of 0 returns h unchanged, and the unsigned product wraps by design.
uint32_t Fnv(uint32_t h, const uint8_t* p, size_t n) {
    for (size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 16777619u;
    return h;
}

}  // namespace

// Works in three passes: split the stream into scalars and objects, blank the fields that depend
// on addresses, then hash. Two requests with equal arguments give the same number even when their
// buffers lie at different addresses.
uint32_t RequestDigest(const std::vector<uint8_t>& b) {
    // Walk the stream: the token, then 4-byte scalars and 8-aligned objects.
    struct Object {
        // The parent is an index into the list of objects, in the order in which they appear in
        // the stream; the offset is the place inside that parent where the child's pointer lies.
        uint32_t tag, flags, parent, offset;
        size_t start, length;  // buffer bytes, or the header for handles
    };
    std::vector<Object> objects;
    std::vector<std::pair<size_t, size_t>> scalars;  // position, length
    // Reading beyond the end gives 0, so a truncated object header does not lead outside the
    // vector.
    auto u32 = [&](size_t at) {
        uint32_t v = 0;
        if (at + 4 <= b.size()) std::memcpy(&v, &b[at], 4);
        return v;
    };
    // The token is a length word, the characters and a terminator, padded to 4 bytes. For a length
    // of 57, (57 + 1 + 3) / 4 * 4 is 60, so the arguments start at 64.
    size_t pos = 4 + ((u32(0) + 1 + 3) / 4) * 4;
    scalars.emplace_back(0, pos);
    // Moves forward by at least 4 bytes per turn, so it ends for any content.
    while (pos + 4 <= b.size()) {
        uint32_t tag = u32(pos);
        // Objects begin at multiples of 8, so a tag value at another position is an ordinary
        // scalar. The padding word that may precede an object is hashed as a scalar too.
        if (pos % 8 == 0 && (tag == Parcel::kBufferTag || tag == Parcel::kNativeHandleTag)) {
            Object o{tag, u32(pos + 4), u32(pos + 8), u32(pos + 12), 0, 0};
            if (tag == Parcel::kBufferTag) {
                o.length = u32(pos + 16);
                o.start = pos + 24;
                // The contents follow a 24-byte header and are padded to 8: a 13-byte buffer moves
                // the position on by 16. The padding itself is not part of the object's length and
                // stays out of the hash.
                pos = o.start + (o.length + 7) / 8 * 8;
            } else {
                o.start = pos + 16;
                // The word read here counts 4-byte entries behind a 16-byte header. With one entry
                // the length is 20, padded to 24, so the next item starts 40 bytes after this
                // object's tag.
                o.length = 16 + 4 * size_t{u32(pos + 20)};
                pos = o.start + (o.length + 7) / 8 * 8;
            }
            objects.push_back(o);
        } else {
            scalars.emplace_back(pos, 4);
            pos += 4;
        }
    }
    // Buffers in writing order; each child masks its slot in its parent.
    std::vector<std::vector<uint8_t>> contents;
    for (const Object& o : objects) {
        // Both ends are limited to the stream, so an object whose stated length runs past it
        // contributes only the bytes present.
        size_t end = std::min(b.size(), o.start + o.length);
        contents.emplace_back(b.begin() + std::min(o.start, end), b.begin() + end);
    }
    // Runs over all the objects before anything is hashed, because a child comes later in the
    // stream than the parent it blanks. The work is done on copies; the request stays as it was.
    for (const Object& o : objects) {
        // Top-level objects have no slot to blank, and a parent index outside the list is skipped.
        if (!(o.flags & Parcel::kFlagHasParent) || o.parent >= contents.size()) continue;
        std::vector<uint8_t>& parent = contents[o.parent];
        // Vectors and strings hold an 8-byte pointer, a 4-byte size and then the ownership flag;
        // handles have the flag right after the pointer. For StaticText's text at offset 32 this
        // blanks bytes 32 to 39 and byte 44, while the size at 40 to 43 still counts.
        size_t owns = o.offset + (o.tag == Parcel::kBufferTag ? 12 : 8);
        for (size_t i = o.offset; i < o.offset + 8 && i < parent.size(); ++i) parent[i] = 0;
        if (owns < parent.size()) parent[owns] = 0;
    }
    // The FNV offset basis. Scalars go in first, then the objects in order.
    uint32_t h = 2166136261u;
    for (const auto& [at, n] : scalars) h = Fnv(h, &b[at], n);
    for (size_t i = 0; i < objects.size(); ++i) {
        const Object& o = objects[i];
        // Hashing the links as well as the contents means that the same bytes attached to another
        // parent or offset give another digest.
        uint32_t head[4] = {o.tag, o.flags, o.parent, o.offset};
        h = Fnv(h, reinterpret_cast<const uint8_t*>(head), sizeof head);
        h = Fnv(h, contents[i].data(), contents[i].size());
    }
    return h;
}

// Fills the records with values that mostly differ from one another, so that a dropped or
// exchanged member changes the digest. The brace lists depend on the members' declaration order.
Samples::Samples() {
    memfd_ = memfd_create("wv-bitmap", MFD_CLOEXEC);
    // The handle is made only if the file exists and has its full size.
    if (memfd_ >= 0 && ftruncate(memfd_, 4096) == 0) {
        handle_ = native_handle_create(1, 0);
        // The handle stores the descriptor itself and not a duplicate, so handle and memfd_ share
        // one descriptor.
        handle_->data[0] = memfd_;
    }
    ::android::hardware::hidl_memory memory("ashmem", handle_, 4096);

    hbm = {true, 1000, 800, 30, 0.5f};
    translation.id = 1;
    translation.visibility = Ptr(2, 1);
    translation.children = hidl_vec<uint32_t>{10, 11, 12};
    translation.offsetX = Ptr(3, 4);
    translation.offsetY = Ptr(4, 4);
    rotation.id = 5;
    rotation.visibility = Ptr(2, 1);
    rotation.children = hidl_vec<uint32_t>{13};
    rotation.pivotX = Ptr(6, 4);
    rotation.pivotY = Ptr(7, 4);
    rotation.rotation = Ptr(8, 4);
    bitmapDrawable.id = 20;
    bitmapDrawable.visibility = Ptr(2, 1);
    bitmapDrawable.color = Ptr(21, 3);
    bitmapDrawable.dither = true;
    // 32 rows of 128 bytes use exactly the 4096 bytes of the memory file.
    bitmapDrawable.bitmap = {32, 32, 128, 1, memory};
    spriteString.id = 30;
    spriteString.visibility = Ptr(2, 1);
    spriteString.color = Ptr(31, 3);
    spriteString.glyphs = hidl_vec<V2_0::BindingPtr>{Ptr(32, 2), Ptr(33, 2)};
    spriteString.glyphSpritesId = 34;
    metric.id = 40;
    metric.name = "time.hour24";
    primitive.id = 41;
    // Eight different bytes, so a change of order or a cut to 32 bits would show.
    primitive.value.uint64Val(0x0102030405060708ull);
    unary = {42, V2_0::UnaryOperationType::ROUND, Ptr(41, 4)};
    binary = {43, V2_0::BinaryOperationType::MODULO, Ptr(41, 2), Ptr(40, 2)};
    ternary = {44, V2_0::TernaryOperationType::CONDITIONAL, Ptr(45, 1), Ptr(46, 3), Ptr(47, 3)};
    staticText.id = 7;
    staticText.visibility = Ptr(2, 1);
    staticText.color = Ptr(0xff00ff00u, 3);
    // The reserved bytes are filled with 0 to 11 because they travel with the record like its
    // other members.
    for (size_t i = 0; i < 12; ++i) staticText.reserved[i] = static_cast<uint8_t>(i);
    staticText.text = "12";
    staticText.glyphIds = hidl_vec<uint32_t>{0x31, 0x32};
    staticText.positions = hidl_vec<float>{0, 0, 12.5f, 0};
    staticText.font = {3, 24.0f, 0};
    dynamicText = {50, Ptr(2, 1), Ptr(43, 2), Ptr(51, 3), 1, 1.5f, {3, 18.0f, 9}};
    arc = {60,         Ptr(2, 1),  Ptr(61, 4),  Ptr(62, 4),
           Ptr(63, 4), Ptr(64, 4), Shape(2.0f), V2_0::EndCapStyle::ROUND};
    line = {70, Ptr(2, 1), Ptr(71, 4), Ptr(72, 4), Shape(1.0f), V2_0::EndCapStyle::SQUARE};
    rect = {80, Ptr(2, 1), Ptr(81, 4), Ptr(82, 4), Shape(0.0f)};
    roundRect = {90, Ptr(2, 1), Ptr(91, 4), Ptr(92, 4), Ptr(93, 4), Shape(3.0f)};
    font.id = 3;
    font.ttfData = hidl_vec<uint8_t>{0, 1, 0, 0, 0, 0x0c};
    glyphs.id = 100;
    glyphs.glyphWidth = 8;
    glyphs.glyphHeight = 12;
    glyphs.glyphCount = 10;
    glyphs.glyphTable = hidl_vec<uint32_t>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    // Ten glyphs 8 wide make a row of 80, and 12 rows of 80 bytes take 960 of the 4096 bytes.
    glyphs.bitmap = {80, 12, 80, 56, memory};
    numberFormat = {110, 4, 2, 1, 0, 0xabcd};
    custom.id = 120;
    // The second pair has an empty value, so a vector without elements is sent inside a nested
    // record.
    custom.pairs = hidl_vec<V1_0::KeyValuePair>{Pair("uint8:a", {1}), Pair("float:b", {})};
    locale.plusSignPrefix = "+";
    locale.minusSignPrefix = "-";
    locale.decimalSeparator = ",";
    locale.groupingSeparator = "";
    locale.groupingSize = 3;
    locale.secondaryGroupingSize = 2;
    locale.minGroupingDigits = 1;
    // The ten Arabic-Indic digits, code points that need more than one byte.
    locale.digits =
        hidl_vec<uint32_t>{0x660, 0x661, 0x662, 0x663, 0x664, 0x665, 0x666, 0x667, 0x668, 0x669};
    // The curves differ in length, so exchanging two vectors of the same element type shows up.
    // aodCurve and aodBrightness get no values here.
    lux = hidl_vec<uint16_t>{1, 10, 100};
    nbmCurve = hidl_vec<uint16_t>{7};
    aodLux = hidl_vec<float>{1.5f};
    nbmLux = hidl_vec<float>{2.5f, 3.5f};
    nbmBrightness = hidl_vec<float>{0.25f};
    command = hidl_vec<uint8_t>{0xde, 0xad};
    snapshot = hidl_vec<V1_0::KeyValuePair>{Pair("uint16:vhm.day.steps", {0x12, 0x34}),
                                            Pair("float:oem.day.move_score", {0x3f, 0x80, 0, 0})};
    // A copy of the drawable sent in the other direction, so it carries the memory file in a
    // reply.
    framebuffer = bitmapDrawable;
}

Samples::~Samples() {
    // The records hold clones of the handle; only the original is ours.
    if (handle_ != nullptr) native_handle_delete(handle_);
    // native_handle_delete frees the handle without closing its descriptors, so this is the one
    // place where the original descriptor is closed.
    if (memfd_ >= 0) close(memfd_);
}

// Pairs a status method with its transaction code and a call that takes its arguments from the
// samples. Codes such as 4 and 8 are absent because their methods return no status. A new status
// method needs an entry here, or the tests that loop over the table pass it by.
const std::vector<StatusCase>& StatusCases() {
    using I = V2_0::IDisplayOffload;
    using S = Samples;
    // Built on first use and shared by later callers. The lambdas capture nothing, so one table
    // serves any target and any samples.
    static const std::vector<StatusCase> kCases = {
        {1, "reset", [](I& i, const S&) { return i.reset(); }},
        {2, "setRootResourceId", [](I& i, const S&) { return i.setRootResourceId(0x5511); }},
        {3, "beginDisplayControl", [](I& i, const S&) { return i.beginDisplayControl(); }},
        {7, "beginRendering", [](I& i, const S&) { return i.beginRendering(); }},
        {10, "setBrightnessConfiguration",
         [](I& i, const S& s) {
             // The two flags are opposite and the number is unlike the one in the float variant,
             // so an exchange or a mix-up of the two methods is visible.
             return i.setBrightnessConfiguration(true, false, 77, s.lux, s.aodCurve, s.nbmCurve);
         }},
        {11, "setBrightnessConfigurationFloat",
         [](I& i, const S& s) {
             return i.setBrightnessConfigurationFloat(false, true, 78, s.aodLux, s.nbmLux,
                                                      s.aodBrightness, s.nbmBrightness);
         }},
        {12, "setHBMConfiguration", [](I& i, const S& s) { return i.setHBMConfiguration(s.hbm); }},
        {13, "addTranslationGroup",
         [](I& i, const S& s) { return i.addTranslationGroup(s.translation); }},
        {14, "addRotationGroup", [](I& i, const S& s) { return i.addRotationGroup(s.rotation); }},
        {15, "addBitmapDrawable",
         [](I& i, const S& s) { return i.addBitmapDrawable(s.bitmapDrawable); }},
        {16, "addSpriteStringDrawable",
         [](I& i, const S& s) { return i.addSpriteStringDrawable(s.spriteString); }},
        {17, "addOffloadMetric", [](I& i, const S& s) { return i.addOffloadMetric(s.metric); }},
        {18, "addPrimitive", [](I& i, const S& s) { return i.addPrimitive(s.primitive); }},
        {19, "addUnaryOperation", [](I& i, const S& s) { return i.addUnaryOperation(s.unary); }},
        {20, "addBinaryOperation", [](I& i, const S& s) { return i.addBinaryOperation(s.binary); }},
        {21, "addTernaryOperation",
         [](I& i, const S& s) { return i.addTernaryOperation(s.ternary); }},
        {22, "addStaticText", [](I& i, const S& s) { return i.addStaticText(s.staticText); }},
        {23, "addDynamicText", [](I& i, const S& s) { return i.addDynamicText(s.dynamicText); }},
        {24, "addArcPath", [](I& i, const S& s) { return i.addArcPath(s.arc); }},
        {25, "addLinePath", [](I& i, const S& s) { return i.addLinePath(s.line); }},
        {26, "addRectShape", [](I& i, const S& s) { return i.addRectShape(s.rect); }},
        {27, "addRoundRectShape",
         [](I& i, const S& s) { return i.addRoundRectShape(s.roundRect); }},
        {28, "addTtfFontResource", [](I& i, const S& s) { return i.addTtfFontResource(s.font); }},
        {29, "addGlyphSpritesResource",
         [](I& i, const S& s) { return i.addGlyphSpritesResource(s.glyphs); }},
        {30, "addNumberFormatResource",
         [](I& i, const S& s) { return i.addNumberFormatResource(s.numberFormat); }},
        {31, "addCustomResource", [](I& i, const S& s) { return i.addCustomResource(s.custom); }},
        {32, "setLocaleConfig", [](I& i, const S& s) { return i.setLocaleConfig(s.locale); }},
        {35, "sendCustomCommand", [](I& i, const S& s) { return i.sendCustomCommand(s.command); }},
    };
    return kCases;
}

// The proxy is built from the binder, so binder_ has to be declared before recorder_ in the class.
template <typename I>
TestDisplayOffloadT<I>::TestDisplayOffloadT(bool record)
    : record_(record),
      binder_(new RecordingBinder),
      recorder_(new V2_0::BpHwDisplayOffload(binder_)) {}

// Without recording the answer is SUCCESS at once, with no lock and no replay; the allocation and
// trace tests rely on that. With recording the result is a digest, which is usually no named
// status, so callers should compare it and not interpret it.
template <typename I>
V2_0::Status TestDisplayOffloadT<I>::Answer(
    const std::function<void(V2_0::IDisplayOffload&)>& send) {
    if (!record_) return V2_0::Status::SUCCESS;
    // Held until the digest is taken, because a second call would overwrite the request in the
    // shared binder.
    std::lock_guard<std::mutex> guard(lock_);
    send(*recorder_);
    // The code chosen by the replaying proxy, which tells the tests which method was really
    // entered.
    lastCode_ = binder_->code;
    return static_cast<V2_0::Status>(RequestDigest(binder_->request));
}

// Pastes the call onto the recording proxy. The lambda captures the arguments by reference, which
// holds because Answer runs it before returning.
#define WV_RECORD(call) Answer([&](V2_0::IDisplayOffload& recorder) { (void)recorder.call; })

template <typename I>
Return<V2_0::Status> TestDisplayOffloadT<I>::reset() {
    return WV_RECORD(reset());
}
template <typename I>
Return<V2_0::Status> TestDisplayOffloadT<I>::setRootResourceId(uint32_t rootId) {
    return WV_RECORD(setRootResourceId(rootId));
}
template <typename I>
Return<V2_0::Status> TestDisplayOffloadT<I>::beginDisplayControl() {
    return WV_RECORD(beginDisplayControl());
}
template <typename I>
Return<void> TestDisplayOffloadT<I>::endDisplayControl() {
    // There is no status to carry a digest, so the method's code is noted by hand; it is set
    // whether or not recording is on.
    lastCode_ = 4;
    return ::android::hardware::Void();
}
template <typename I>
Return<int32_t> TestDisplayOffloadT<I>::fetchDisplayBrightnessValue() {
    // Does not touch lastCode_, so callers compare the value itself with the samples.
    return samples_.brightness;
}
template <typename I>
Return<float> TestDisplayOffloadT<I>::fetchDisplayBrightnessValueFloat() {
    return samples_.brightnessFloat;
}
template <typename I>
Return<V2_0::Status> TestDisplayOffloadT<I>::beginRendering() {
    return WV_RECORD(beginRendering());
}
template <typename I>
Return<void> TestDisplayOffloadT<I>::endRendering() {
    lastCode_ = 8;
    return ::android::hardware::Void();
}
template <typename I>
Return<void> TestDisplayOffloadT<I>::fetchDataSnapshot(
    V2_0::IDisplayOffload::fetchDataSnapshot_cb _hidl_cb) {
    // Call applies the mode chosen with setCallbacks, so the death tests can have the callback
    // left out or made twice.
    Call([&] { _hidl_cb(samples_.snapshot); });
    return ::android::hardware::Void();
}
template <typename I>
Return<V2_0::Status> TestDisplayOffloadT<I>::setBrightnessConfiguration(
    bool TTB_en, bool auxFlag, uint32_t ttbValue, const hidl_vec<uint16_t>& luxLevels,
    const hidl_vec<uint16_t>& aodCurve, const hidl_vec<uint16_t>& nbmCurve) {
    // Three vectors of one type stand side by side, so the order must match the declaration; the
    // compiler would not notice an exchange.
    return WV_RECORD(
        setBrightnessConfiguration(TTB_en, auxFlag, ttbValue, luxLevels, aodCurve, nbmCurve));
}
template <typename I>
Return<V2_0::Status> TestDisplayOffloadT<I>::setBrightnessConfigurationFloat(
    bool TTB_en, bool auxFlag, uint32_t ttbValue, const hidl_vec<float>& aodLux,
    const hidl_vec<float>& nbmLux, const hidl_vec<float>& aodBrightness,
    const hidl_vec<float>& nbmBrightness) {
    // Four float vectors in a row, where again only the digest reveals a wrong order.
    return WV_RECORD(setBrightnessConfigurationFloat(TTB_en, auxFlag, ttbValue, aodLux, nbmLux,
                                                     aodBrightness, nbmBrightness));
}
template <typename I>
Return<V2_0::Status> TestDisplayOffloadT<I>::setHBMConfiguration(
    const V2_0::HighBrightnessModeConfig& c) {
    return WV_RECORD(setHBMConfiguration(c));
}
template <typename I>
Return<V2_0::Status> TestDisplayOffloadT<I>::addTranslationGroup(const V2_0::TranslationGroup& g) {
    return WV_RECORD(addTranslationGroup(g));
}
template <typename I>
Return<V2_0::Status> TestDisplayOffloadT<I>::addRotationGroup(const V2_0::RotationGroup& g) {
    return WV_RECORD(addRotationGroup(g));
}
template <typename I>
Return<V2_0::Status> TestDisplayOffloadT<I>::addBitmapDrawable(const V2_0::BitmapDrawable& d) {
    return WV_RECORD(addBitmapDrawable(d));
}
template <typename I>
Return<V2_0::Status> TestDisplayOffloadT<I>::addSpriteStringDrawable(
    const V2_0::SpriteStringDrawable& d) {
    return WV_RECORD(addSpriteStringDrawable(d));
}
template <typename I>
Return<V2_0::Status> TestDisplayOffloadT<I>::addOffloadMetric(const V2_0::OffloadMetric& m) {
    return WV_RECORD(addOffloadMetric(m));
}
template <typename I>
Return<V2_0::Status> TestDisplayOffloadT<I>::addPrimitive(const V2_0::Primitive& p) {
    return WV_RECORD(addPrimitive(p));
}
template <typename I>
Return<V2_0::Status> TestDisplayOffloadT<I>::addUnaryOperation(const V2_0::UnaryOperation& o) {
    return WV_RECORD(addUnaryOperation(o));
}
template <typename I>
Return<V2_0::Status> TestDisplayOffloadT<I>::addBinaryOperation(const V2_0::BinaryOperation& o) {
    return WV_RECORD(addBinaryOperation(o));
}
template <typename I>
Return<V2_0::Status> TestDisplayOffloadT<I>::addTernaryOperation(const V2_0::TernaryOperation& o) {
    return WV_RECORD(addTernaryOperation(o));
}
template <typename I>
Return<V2_0::Status> TestDisplayOffloadT<I>::addStaticText(const V2_0::StaticText& t) {
    return WV_RECORD(addStaticText(t));
}
template <typename I>
Return<V2_0::Status> TestDisplayOffloadT<I>::addDynamicText(const V2_0::DynamicText& t) {
    return WV_RECORD(addDynamicText(t));
}
template <typename I>
Return<V2_0::Status> TestDisplayOffloadT<I>::addArcPath(const V2_0::ArcPath& p) {
    return WV_RECORD(addArcPath(p));
}
template <typename I>
Return<V2_0::Status> TestDisplayOffloadT<I>::addLinePath(const V2_0::LinePath& p) {
    return WV_RECORD(addLinePath(p));
}
template <typename I>
Return<V2_0::Status> TestDisplayOffloadT<I>::addRectShape(const V2_0::RectShape& s) {
    return WV_RECORD(addRectShape(s));
}
template <typename I>
Return<V2_0::Status> TestDisplayOffloadT<I>::addRoundRectShape(const V2_0::RoundRectShape& s) {
    return WV_RECORD(addRoundRectShape(s));
}
template <typename I>
Return<V2_0::Status> TestDisplayOffloadT<I>::addTtfFontResource(const V2_0::TtfFontResource& f) {
    return WV_RECORD(addTtfFontResource(f));
}
template <typename I>
Return<V2_0::Status> TestDisplayOffloadT<I>::addGlyphSpritesResource(
    const V2_0::GlyphSpritesResource& g) {
    return WV_RECORD(addGlyphSpritesResource(g));
}
template <typename I>
Return<V2_0::Status> TestDisplayOffloadT<I>::addNumberFormatResource(
    const V2_0::NumberFormatResource& f) {
    return WV_RECORD(addNumberFormatResource(f));
}
template <typename I>
Return<V2_0::Status> TestDisplayOffloadT<I>::addCustomResource(const V2_0::CustomResource& r) {
    return WV_RECORD(addCustomResource(r));
}
template <typename I>
Return<V2_0::Status> TestDisplayOffloadT<I>::setLocaleConfig(const V1_1::LocaleConfig& c) {
    return WV_RECORD(setLocaleConfig(c));
}
template <typename I>
Return<void> TestDisplayOffloadT<I>::readFramebuffer(
    V2_0::IDisplayOffload::readFramebuffer_cb _hidl_cb) {
    Call([&] { _hidl_cb(V2_0::Status::SUCCESS, samples_.framebuffer); });
    return ::android::hardware::Void();
}
template <typename I>
Return<void> TestDisplayOffloadT<I>::evaluateBinding(
    uint32_t bindingId, V2_0::IDisplayOffload::evaluateBinding_cb _hidl_cb) {
    // Echoes the id as the status, which lets a caller choose the answer: binding 4 comes back as
    // FAILED.
    Call([&] { _hidl_cb(static_cast<V2_0::Status>(bindingId), samples_.snapshot); });
    return ::android::hardware::Void();
}
template <typename I>
Return<V2_0::Status> TestDisplayOffloadT<I>::sendCustomCommand(const hidl_vec<uint8_t>& command) {
    return WV_RECORD(sendCustomCommand(command));
}

// The member definitions live in this source file, so only the interfaces instantiated here can be
// linked. A further version needs its own line.
template class TestDisplayOffloadT<V2_0::IDisplayOffload>;
// The 2.1 variant still replays its inherited methods through a 2.0 proxy, so their digests are
// those of 2.0 requests.
template class TestDisplayOffloadT<V2_1::IDisplayOffload>;

TestNavigation::TestNavigation()
    : binder_(new RecordingBinder), recorder_(new V2_0::BpHwDisplayOffloadNavigation(binder_)) {}

// The byte ranges start at 0x10, 0x20, 0x30 and 0x40, so a byte from the wrong field or the wrong
// element is recognizable. Only the first carousel gets entries; the second sends an empty vector.
hidl_vec<V2_0::Carousel> TestNavigation::SampleCarousels() {
    hidl_vec<V2_0::Carousel> carousels(2);
    for (size_t i = 0; i < 8; ++i) {
        carousels[0].leadingFields[i] = static_cast<uint8_t>(0x10 + i);
        carousels[0].trailingFields[i] = static_cast<uint8_t>(0x20 + i);
        carousels[1].leadingFields[i] = static_cast<uint8_t>(0x30 + i);
        carousels[1].trailingFields[i] = static_cast<uint8_t>(0x40 + i);
    }
    carousels[0].entries = hidl_vec<uint32_t>{0xaabbccddu, 5};
    return carousels;
}

hidl_vec<V2_0::CarouselElement> TestNavigation::SampleElements() {
    hidl_vec<V2_0::CarouselElement> elements(1);
    // Runs downwards from 0xf0 to 0xe1, so these bytes do not overlap with those of the carousels.
    for (size_t i = 0; i < 16; ++i) elements[0].fields[i] = static_cast<uint8_t>(0xf0 - i);
    return elements;
}

// Unlike the display offload double, this one has no switch and records each call.
Return<V2_0::Status> TestNavigation::reset() {
    std::lock_guard<std::mutex> guard(lock_);
    (void)recorder_->reset();
    return static_cast<V2_0::Status>(RequestDigest(binder_->request));
}

Return<V2_0::Status> TestNavigation::build(V2_0::PrimaryDirection direction,
                                           const hidl_vec<V2_0::Carousel>& carousels,
                                           const hidl_vec<V2_0::CarouselElement>& elements) {
    // Replay and digest form one unit here too, since reset and build share the binder.
    std::lock_guard<std::mutex> guard(lock_);
    (void)recorder_->build(direction, carousels, elements);
    return static_cast<V2_0::Status>(RequestDigest(binder_->request));
}

// Returns 0 when the descriptor cannot be examined; getDorvoPipeVersion uses the same value for
// "no pipe yet".
uint64_t InodeOf(int fd) {
    struct stat st;
    return fstat(fd, &st) == 0 ? static_cast<uint64_t>(st.st_ino) : 0;
}

// Counts this process's open descriptors on one inode, or returns -1 if the directory cannot be
// opened. Both ends of a pipe share an inode, so ends held in the same process are counted
// together.
int DescriptorsOf(uint64_t inode) {
    int count = 0;
    DIR* d = opendir("/proc/self/fd");
    if (d == nullptr) return -1;
    while (dirent* e = readdir(d)) {
        int fd = atoi(e->d_name);
        // Names starting with a dot must be skipped because atoi turns them into 0, which would
        // count descriptor 0 again. The descriptor of the directory stream exists only for this
        // scan and is left out too.
        if (e->d_name[0] != '.' && fd != dirfd(d) && InodeOf(fd) == inode) ++count;
    }
    closedir(d);
    return count;
}

// The third entry combines a kind given as the raw number 77 with an empty name, beside two
// ordinary ones.
hidl_vec<V2_1::OffloadCapability> TestDisplayOffload21::Capabilities() {
    hidl_vec<V2_1::OffloadCapability> caps(3);
    caps[0] = {V2_1::OffloadCapabilityKind::GENERIC_METRIC, "time.hour24"};
    caps[1] = {V2_1::OffloadCapabilityKind::OEM_METRIC, "oem.day.move_score"};
    caps[2] = {static_cast<V2_1::OffloadCapabilityKind>(77), ""};
    return caps;
}

// Uses the version result to report how many descriptors are still open on the last pipe received.
// A test can thus see from outside whether the request's descriptor was closed; the count is 0
// before a pipe has arrived.
Return<void> TestDisplayOffload21::getDorvoPipeVersion(getDorvoPipeVersion_cb _hidl_cb) {
    uint64_t inode = pipeInode_.load();
    _hidl_cb(V2_0::Status::SUCCESS, inode == 0 ? 0u : static_cast<uint32_t>(DescriptorsOf(inode)));
    return ::android::hardware::Void();
}

Return<V2_0::Status> TestDisplayOffload21::createDorvoPipe(
    const ::android::hardware::hidl_handle& pipe) {
    const native_handle_t* h = pipe.getNativeHandle();
    // Accepts exactly one descriptor and no integers. A refused handle leaves the remembered inode
    // as it was.
    if (h == nullptr || h->numFds != 1 || h->numInts != 0) return V2_0::Status::INVALID_ARGUMENT;
    // The descriptor is the request's: duplicated to be kept, used, let go.
    pipeInode_ = InodeOf(h->data[0]);
    ::android::base::unique_fd kept(fcntl(h->data[0], F_DUPFD_CLOEXEC, 0));
    // A short write counts as failure as well. The duplicate closes when the method returns, on
    // either path, so it does not add to a later count.
    if (!kept.ok() || write(kept.get(), "pipe", 4) != 4) return V2_0::Status::FAILED;
    return V2_0::Status::SUCCESS;
}

Return<void> TestDisplayOffload21::getOffloadCapability(getOffloadCapability_cb _hidl_cb) {
    // The temporary vector lives until the callback has returned, so the receiver may read it
    // there but has to copy what it keeps.
    _hidl_cb(V2_0::Status::SUCCESS, Capabilities());
    return ::android::hardware::Void();
}

}  // namespace wv_test
