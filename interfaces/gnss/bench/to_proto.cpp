/*
 * Copies AIDL records field by field into the protobuf messages of the same names, so that the
 * records benchmark can run protobuf-lite on equal content. Every conversion is an overload of
 * ToProto that reads a const record and fills a message owned by the caller. Nested records, lists
 * and optionals go through further overloads, chosen by the argument types. Some overloads call
 * others defined further down, so the header has to declare them beforehand. Scalar setters
 * overwrite but lists append, so the target should be a new or cleared message.
 */
#include "to_proto.h"

// Fields are paired by hand, here and in the other overloads. Swapping two fields of one type, or
// leaving out a field newly added to the record, still compiles; the protobuf peer would then
// carry different or less data than the parcel it is compared with.
void ToProto(const aidl::vendor::wlx::gnss::WlxLocation& r, gnss_bench::WlxLocation* m) {
    m->set_int32field1(r.int32Field1);
    m->set_int64field2(r.int64Field2);
    m->set_doublefield3(r.doubleField3);
    m->set_doublefield4(r.doubleField4);
    m->set_doublefield5(r.doubleField5);
    m->set_floatfield6(r.floatField6);
    m->set_floatfield7(r.floatField7);
    m->set_floatfield8(r.floatField8);
    m->set_floatfield9(r.floatField9);
    m->set_floatfield10(r.floatField10);
    m->set_floatfield11(r.floatField11);
    m->set_int32field12(r.int32Field12);
    m->set_floatfield13(r.floatField13);
    // Protobuf has no 8-bit integer type, so byte fields are widened to whatever the setter takes.
    // The value stays the same, but its size on the wire follows protobuf's encoding and not the
    // parcel's.
    m->set_bytefield14(r.byteField14);
    m->set_int64field15(r.int64Field15);
    m->set_int64field16(r.int64Field16);
}

// Mixes plain values with two nested records. The order of the calls has no effect on the result,
// as each one writes a different field of the message; it follows the field numbers to make
// omissions easy to spot.
void ToProto(const aidl::vendor::wlx::gnss::WlxLocationExtended& r,
             gnss_bench::WlxLocationExtended* m) {
    m->set_int32field1(r.int32Field1);
    m->set_floatfield2(r.floatField2);
    m->set_floatfield3(r.floatField3);
    m->set_floatfield4(r.floatField4);
    m->set_floatfield5(r.floatField5);
    m->set_floatfield6(r.floatField6);
    m->set_floatfield7(r.floatField7);
    m->set_floatfield8(r.floatField8);
    m->set_floatfield9(r.floatField9);
    m->set_int32field10(r.int32Field10);
    m->set_int32field11(r.int32Field11);
    m->set_floatfield12(r.floatField12);
    m->set_floatfield13(r.floatField13);
    m->set_floatfield14(r.floatField14);
    // mutable_ creates the nested message if needed and returns a pointer that m keeps owning. It
    // also marks the field as present, so the nested message is serialised even when all its
    // values are defaults.
    ToProto(r.apTimeStamp, m->mutable_aptimestamp());
    ToProto(r.svUsedInPosition, m->mutable_svusedinposition());
    m->set_int32field17(r.int32Field17);
    m->set_int32field18(r.int32Field18);
}

// Fills the message in place, as every overload does: when called for a nested field, it writes
// straight into the parent's storage and no temporary message is copied.
void ToProto(const aidl::vendor::wlx::gnss::WlxGnssSvUsedInPosition& r,
             gnss_bench::WlxGnssSvUsedInPosition* m) {
    m->set_int64field1(r.int64Field1);
    m->set_int64field2(r.int64Field2);
    m->set_int64field3(r.int64Field3);
    m->set_int64field4(r.int64Field4);
    m->set_int64field5(r.int64Field5);
}

// Combines a nested record, scalars, a byte array and strings. The strings are copied into the
// message, so it stays valid after the record is gone.
void ToProto(const aidl::vendor::wlx::gnss::WlxMergedLocation& r,
             gnss_bench::WlxMergedLocation* m) {
    ToProto(r.location, m->mutable_location());
    m->set_int32field2(r.int32Field2);
    m->set_int32field3(r.int32Field3);
    // A protobuf bytes field is held in a std::string. Building it from the iterator range keeps
    // the exact length, zero bytes included: the bytes 1, 0, 2 give a string of length 3. An empty
    // array gives an empty string.
    m->set_bytesfield4(std::string(r.bytesField4.begin(), r.bytesField4.end()));
    m->set_boolfield5(r.boolField5);
    m->set_floatfield6(r.floatField6);
    m->set_stringfield7(r.stringField7);
    m->set_stringfield8(r.stringField8);
}

void ToProto(const aidl::vendor::wlx::gnss::WlxTime& r, gnss_bench::WlxTime* m) {
    m->set_int64field1(r.int64Field1);
    m->set_int64field2(r.int64Field2);
}

// Two levels deep: the time is a record of its own, so a record that holds this one produces a
// message within a message within a message.
void ToProto(const aidl::vendor::wlx::gnss::WlxApTimeStamp& r, gnss_bench::WlxApTimeStamp* m) {
    ToProto(r.time, m->mutable_time());
    m->set_floatfield2(r.floatField2);
}

// The largest flat record here, with 51 fields and no nesting. Most bools sit directly before a
// value, but they are copied as ordinary data: a false bool does not cause the value after it to
// be skipped, so the message carries all 51 fields of the record.
void ToProto(const aidl::vendor::wlx::gnss::WlxTrelmLocation& r, gnss_bench::WlxTrelmLocation* m) {
    m->set_boolfield1(r.boolField1);
    m->set_int64field2(r.int64Field2);
    m->set_boolfield3(r.boolField3);
    m->set_int64field4(r.int64Field4);
    m->set_boolfield5(r.boolField5);
    m->set_doublefield6(r.doubleField6);
    m->set_boolfield7(r.boolField7);
    m->set_doublefield8(r.doubleField8);
    m->set_boolfield9(r.boolField9);
    m->set_floatfield10(r.floatField10);
    m->set_boolfield11(r.boolField11);
    m->set_doublefield12(r.doubleField12);
    m->set_boolfield13(r.boolField13);
    m->set_doublefield14(r.doubleField14);
    m->set_boolfield15(r.boolField15);
    m->set_floatfield16(r.floatField16);
    m->set_boolfield17(r.boolField17);
    m->set_floatfield18(r.floatField18);
    // This field has no bool before it and shifts the pattern: up to here the bools have odd
    // numbers (1 to 17), from here on even ones (20 to 50). Take care when adding lines by
    // analogy.
    m->set_int32field19(r.int32Field19);
    m->set_boolfield20(r.boolField20);
    m->set_floatfield21(r.floatField21);
    m->set_boolfield22(r.boolField22);
    m->set_floatfield23(r.floatField23);
    // Fields 24 and 25 also stand without a bool; the alternation resumes at 26.
    m->set_floatfield24(r.floatField24);
    m->set_floatfield25(r.floatField25);
    m->set_boolfield26(r.boolField26);
    m->set_floatfield27(r.floatField27);
    m->set_boolfield28(r.boolField28);
    m->set_floatfield29(r.floatField29);
    m->set_boolfield30(r.boolField30);
    m->set_floatfield31(r.floatField31);
    m->set_boolfield32(r.boolField32);
    m->set_floatfield33(r.floatField33);
    m->set_boolfield34(r.boolField34);
    m->set_int32field35(r.int32Field35);
    m->set_boolfield36(r.boolField36);
    m->set_int32field37(r.int32Field37);
    m->set_boolfield38(r.boolField38);
    m->set_floatfield39(r.floatField39);
    m->set_boolfield40(r.boolField40);
    m->set_floatfield41(r.floatField41);
    m->set_boolfield42(r.boolField42);
    m->set_floatfield43(r.floatField43);
    m->set_boolfield44(r.boolField44);
    m->set_int32field45(r.int32Field45);
    m->set_boolfield46(r.boolField46);
    m->set_int32field47(r.int32Field47);
    m->set_boolfield48(r.boolField48);
    m->set_int32field49(r.int32Field49);
    m->set_boolfield50(r.boolField50);
    m->set_int32field51(r.int32Field51);
}

// Five int32 fields, two int64 and one float. The setters would accept a value of another numeric
// type through implicit conversion, so the compiler is little help against a wrong pairing.
void ToProto(const aidl::vendor::wlx::gnss::WlxTrelmRequest& r, gnss_bench::WlxTrelmRequest* m) {
    m->set_int32field1(r.int32Field1);
    m->set_int32field2(r.int32Field2);
    m->set_int64field3(r.int64Field3);
    m->set_int64field4(r.int64Field4);
    m->set_floatfield5(r.floatField5);
    m->set_int32field6(r.int32Field6);
    m->set_int32field7(r.int32Field7);
    m->set_int32field8(r.int32Field8);
}

// The bools and the byte take one path each, without packing: every field of the record has its
// own field in the message.
void ToProto(const aidl::vendor::wlx::gnss::WlxRobustLocationInfo& r,
             gnss_bench::WlxRobustLocationInfo* m) {
    m->set_int32field1(r.int32Field1);
    m->set_boolfield2(r.boolField2);
    m->set_boolfield3(r.boolField3);
    m->set_bytefield4(r.byteField4);
    m->set_int32field5(r.int32Field5);
}

// Sixteen of the eighteen...
void ToProto(const aidl::vendor::wlx::gnss::WlxAddress& r, gnss_bench::WlxAddress* m) {
    m->set_stringfield1(r.stringField1);
    m->set_stringfield2(r.stringField2);
    m->set_stringfield3(r.stringField3);
    m->set_stringfield4(r.stringField4);
    m->set_boolfield5(r.boolField5);
    m->set_doublefield6(r.doubleField6);
    m->set_boolfield7(r.boolField7);
    m->set_doublefield8(r.doubleField8);
    m->set_stringfield9(r.stringField9);
    m->set_stringfield10(r.stringField10);
    m->set_stringfield11(r.stringField11);
    m->set_stringfield12(r.stringField12);
    m->set_stringfield13(r.stringField13);
    m->set_stringfield14(r.stringField14);
    m->set_stringfield15(r.stringField15);
    m->set_stringfield16(r.stringField16);
    m->set_stringfield17(r.stringField17);
    m->set_stringfield18(r.stringField18);
}

// A single value, yet it needs an overload of its own, since the message type is distinct from
// that of the other one-field records.
void ToProto(const aidl::vendor::wlx::gnss::WlxBatchOptions& r, gnss_bench::WlxBatchOptions* m) {
    m->set_int32field1(r.int32Field1);
}

void ToProto(const aidl::vendor::wlx::gnss::WlxBatchStatusInfo& r,
             gnss_bench::WlxBatchStatusInfo* m) {
    m->set_int32field1(r.int32Field1);
}

// The address is a single scalar here and is assigned directly, in contrast to the IPv6 record
// below.
void ToProto(const aidl::vendor::wlx::gnss::WlxAGnssStatusIpV4& r,
             gnss_bench::WlxAGnssStatusIpV4* m) {
    m->set_bytefield1(r.byteField1);
    m->set_int32field2(r.int32Field2);
    m->set_bytefield3(r.byteField3);
    m->set_ipv4addr(r.ipV4Addr);
    m->set_bytefield5(r.byteField5);
}

void ToProto(const aidl::vendor::wlx::gnss::WlxAGnssStatusIpV6& r,
             gnss_bench::WlxAGnssStatusIpV6* m) {
    m->set_bytefield1(r.byteField1);
    m->set_int32field2(r.int32Field2);
    m->set_bytefield3(r.byteField3);
    // The IPv6 address is an array of bytes, so it becomes a bytes field in the order in which the
    // record stores it; no byte order conversion takes place.
    m->set_ipv6addr(std::string(r.ipV6Addr.begin(), r.ipV6Addr.end()));
    m->set_bytefield5(r.byteField5);
}

// Strings and scalars are interleaved. Empty strings are set like any others, with no special
// case.
void ToProto(const aidl::vendor::wlx::gnss::WlxGnssNiNotification& r,
             gnss_bench::WlxGnssNiNotification* m) {
    m->set_int32field1(r.int32Field1);
    m->set_bytefield2(r.byteField2);
    m->set_int32field3(r.int32Field3);
    m->set_int32field4(r.int32Field4);
    m->set_bytefield5(r.byteField5);
    m->set_stringfield6(r.stringField6);
    m->set_stringfield7(r.stringField7);
    m->set_bytefield8(r.byteField8);
    m->set_bytefield9(r.byteField9);
    m->set_stringfield10(r.stringField10);
    m->set_boolfield11(r.boolField11);
}

// All strings are copied verbatim, without checks or masking, so the message holds the same text
// as the record.
void ToProto(const aidl::vendor::wlx::gnss::WlxNtripConnectionParams& r,
             gnss_bench::WlxNtripConnectionParams* m) {
    m->set_stringfield1(r.stringField1);
    m->set_stringfield2(r.stringField2);
    m->set_stringfield3(r.stringField3);
    m->set_stringfield4(r.stringField4);
    m->set_int32field5(r.int32Field5);
    m->set_boolfield6(r.boolField6);
    m->set_boolfield7(r.boolField7);
}

void ToProto(const aidl::vendor::wlx::gnss::WlxMivekSessionParams& r,
             gnss_bench::WlxMivekSessionParams* m) {
    m->set_int32field1(r.int32Field1);
    m->set_int32field2(r.int32Field2);
    m->set_int32field3(r.int32Field3);
    m->set_int64field4(r.int64Field4);
    m->set_int32field5(r.int32Field5);
}

// Of the four fields only the string may need heap storage; the others are stored in the message
// itself.
void ToProto(const aidl::vendor::wlx::gnss::WlxDovraStatus& r, gnss_bench::WlxDovraStatus* m) {
    m->set_boolfield1(r.boolField1);
    m->set_int32field2(r.int32Field2);
    m->set_int32field3(r.int32Field3);
    m->set_stringfield4(r.stringField4);
}

// The largest conversion: each of the 13 lists is walked in order and every entry is added as a
// new element. The benchmark's report, with 100 entries per list, yields 1300 list elements, each
// filled by the overload for its entry type.
void ToProto(const aidl::vendor::wlx::gnss::WlxSystemStatusReports& r,
             gnss_bench::WlxSystemStatusReports* m) {
    m->set_boolfield1(r.boolField1);
    // add_ appends an empty element and returns a pointer to it, owned by m, which the overload
    // fills at once. An empty list adds nothing. A second conversion into the same message would
    // double the lists.
    for (const auto& e : r.locationList) ToProto(e, m->add_locationlist());
    for (const auto& e : r.timeAndClockList) ToProto(e, m->add_timeandclocklist());
    for (const auto& e : r.xoStateList) ToProto(e, m->add_xostatelist());
    for (const auto& e : r.errRecoveryList) ToProto(e, m->add_errrecoverylist());
    for (const auto& e : r.injectedPositionList) ToProto(e, m->add_injectedpositionlist());
    for (const auto& e : r.bestPositionList) ToProto(e, m->add_bestpositionlist());
    for (const auto& e : r.dovraList) ToProto(e, m->add_dovralist());
    for (const auto& e : r.ephemerisList) ToProto(e, m->add_ephemerislist());
    for (const auto& e : r.svHealthList) ToProto(e, m->add_svhealthlist());
    for (const auto& e : r.pdrList) ToProto(e, m->add_pdrlist());
    for (const auto& e : r.navDataList) ToProto(e, m->add_navdatalist());
    for (const auto& e : r.positionFailureList) ToProto(e, m->add_positionfailurelist());
    for (const auto& e : r.rfAndParamsList) ToProto(e, m->add_rfandparamslist());
}

// Consists only of nested records. Like the other entry types of the report, it starts with two
// time fields, each converted into its own submessage.
void ToProto(const aidl::vendor::wlx::gnss::WlxSystemStatusLocation& r,
             gnss_bench::WlxSystemStatusLocation* m) {
    ToProto(r.timeField1, m->mutable_timefield1());
    ToProto(r.timeField2, m->mutable_timefield2());
    ToProto(r.mergedLocation, m->mutable_mergedlocation());
    ToProto(r.locationExtended, m->mutable_locationextended());
}

// After the two times come plain integers. Fields 5 and 6 are bytes between int32 fields, so the
// setter names change type there and back again.
void ToProto(const aidl::vendor::wlx::gnss::WlxSystemStatusTimeAndClock& r,
             gnss_bench::WlxSystemStatusTimeAndClock* m) {
    ToProto(r.timeField1, m->mutable_timefield1());
    ToProto(r.timeField2, m->mutable_timefield2());
    m->set_int32field3(r.int32Field3);
    m->set_int32field4(r.int32Field4);
    m->set_bytefield5(r.byteField5);
    m->set_bytefield6(r.byteField6);
    m->set_int32field7(r.int32Field7);
    m->set_int32field8(r.int32Field8);
    m->set_int32field9(r.int32Field9);
    m->set_int32field10(r.int32Field10);
    m->set_int32field11(r.int32Field11);
}

void ToProto(const aidl::vendor::wlx::gnss::WlxSystemStatusXoState& r,
             gnss_bench::WlxSystemStatusXoState* m) {
    ToProto(r.timeField1, m->mutable_timefield1());
    ToProto(r.timeField2, m->mutable_timefield2());
    m->set_bytefield3(r.byteField3);
}

void ToProto(const aidl::vendor::wlx::gnss::WlxSystemStatusErrRecovery& r,
             gnss_bench::WlxSystemStatusErrRecovery* m) {
    ToProto(r.timeField1, m->mutable_timefield1());
    ToProto(r.timeField2, m->mutable_timefield2());
    m->set_int32field3(r.int32Field3);
}

// The float block is enclosed by two byte fields, 3 and 9, which are widened on the way.
void ToProto(const aidl::vendor::wlx::gnss::WlxSystemStatusInjectedPosition& r,
             gnss_bench::WlxSystemStatusInjectedPosition* m) {
    ToProto(r.timeField1, m->mutable_timefield1());
    ToProto(r.timeField2, m->mutable_timefield2());
    m->set_bytefield3(r.byteField3);
    m->set_floatfield4(r.floatField4);
    m->set_floatfield5(r.floatField5);
    m->set_floatfield6(r.floatField6);
    m->set_floatfield7(r.floatField7);
    m->set_floatfield8(r.floatField8);
    m->set_bytefield9(r.byteField9);
}

void ToProto(const aidl::vendor::wlx::gnss::WlxSystemStatusBestPosition& r,
             gnss_bench::WlxSystemStatusBestPosition* m) {
    ToProto(r.timeField1, m->mutable_timefield1());
    ToProto(r.timeField2, m->mutable_timefield2());
    m->set_floatfield3(r.floatField3);
    m->set_floatfield4(r.floatField4);
    m->set_floatfield5(r.floatField5);
    m->set_floatfield6(r.floatField6);
    m->set_floatfield7(r.floatField7);
}

// Int32 fields 4 to 10 are followed by two int64 fields and a closing byte, so field numbers and
// types have to be checked together when a line is added.
void ToProto(const aidl::vendor::wlx::gnss::WlxSystemStatusDovra& r,
             gnss_bench::WlxSystemStatusDovra* m) {
    ToProto(r.timeField1, m->mutable_timefield1());
    ToProto(r.timeField2, m->mutable_timefield2());
    m->set_bytefield3(r.byteField3);
    m->set_int32field4(r.int32Field4);
    m->set_int32field5(r.int32Field5);
    m->set_int32field6(r.int32Field6);
    m->set_int32field7(r.int32Field7);
    m->set_int32field8(r.int32Field8);
    m->set_int32field9(r.int32Field9);
    m->set_int32field10(r.int32Field10);
    m->set_int64field11(r.int64Field11);
    m->set_int64field12(r.int64Field12);
    m->set_bytefield13(r.byteField13);
}

// Fields 3 to 7 have the types int32, int32, int64, int64 and byte, a sequence that the health
// record below uses three times.
void ToProto(const aidl::vendor::wlx::gnss::WlxSystemStatusEphemeris& r,
             gnss_bench::WlxSystemStatusEphemeris* m) {
    ToProto(r.timeField1, m->mutable_timefield1());
    ToProto(r.timeField2, m->mutable_timefield2());
    m->set_int32field3(r.int32Field3);
    m->set_int32field4(r.int32Field4);
    m->set_int64field5(r.int64Field5);
    m->set_int64field6(r.int64Field6);
    m->set_bytefield7(r.byteField7);
}

// Three groups of the same five types follow the times: fields 3 to 7, 8 to 12 and 13 to 17.
// Because the groups are alike, a line copied from one to another with a stale number on one side
// would still compile.
void ToProto(const aidl::vendor::wlx::gnss::WlxSystemStatusSvHealth& r,
             gnss_bench::WlxSystemStatusSvHealth* m) {
    ToProto(r.timeField1, m->mutable_timefield1());
    ToProto(r.timeField2, m->mutable_timefield2());
    m->set_int32field3(r.int32Field3);
    m->set_int32field4(r.int32Field4);
    m->set_int64field5(r.int64Field5);
    m->set_int64field6(r.int64Field6);
    m->set_bytefield7(r.byteField7);
    m->set_int32field8(r.int32Field8);
    m->set_int32field9(r.int32Field9);
    m->set_int64field10(r.int64Field10);
    m->set_int64field11(r.int64Field11);
    m->set_bytefield12(r.byteField12);
    m->set_int32field13(r.int32Field13);
    m->set_int32field14(r.int32Field14);
    m->set_int64field15(r.int64Field15);
    m->set_int64field16(r.int64Field16);
    m->set_bytefield17(r.byteField17);
}

void ToProto(const aidl::vendor::wlx::gnss::WlxSystemStatusPdr& r,
             gnss_bench::WlxSystemStatusPdr* m) {
    ToProto(r.timeField1, m->mutable_timefield1());
    ToProto(r.timeField2, m->mutable_timefield2());
    m->set_int32field3(r.int32Field3);
}

// A list inside a list entry: the report's loop calls this once per entry, and each call walks its
// own navList. An entry with an empty navList still yields an element with its two times.
void ToProto(const aidl::vendor::wlx::gnss::WlxSystemStatusNavData& r,
             gnss_bench::WlxSystemStatusNavData* m) {
    ToProto(r.timeField1, m->mutable_timefield1());
    ToProto(r.timeField2, m->mutable_timefield2());
    for (const auto& e : r.navList) ToProto(e, m->add_navlist());
}

// Has no time fields, unlike the report's entry types; it is a plain triple of integers.
void ToProto(const aidl::vendor::wlx::gnss::WlxSystemStatusNav& r,
             gnss_bench::WlxSystemStatusNav* m) {
    m->set_int32field1(r.int32Field1);
    m->set_int32field2(r.int32Field2);
    m->set_int32field3(r.int32Field3);
}

void ToProto(const aidl::vendor::wlx::gnss::WlxSystemStatusPositionFailure& r,
             gnss_bench::WlxSystemStatusPositionFailure* m) {
    ToProto(r.timeField1, m->mutable_timefield1());
    ToProto(r.timeField2, m->mutable_timefield2());
    m->set_int32field3(r.int32Field3);
    m->set_int32field4(r.int32Field4);
}

// The longest of the report's entry types: int32 fields 3 to 11, doubles 12 to 15, int32 fields 16
// to 21, one int64, and at the end two optional lists.
void ToProto(const aidl::vendor::wlx::gnss::WlxSystemStatusRfAndParams& r,
             gnss_bench::WlxSystemStatusRfAndParams* m) {
    ToProto(r.timeField1, m->mutable_timefield1());
    ToProto(r.timeField2, m->mutable_timefield2());
    m->set_int32field3(r.int32Field3);
    m->set_int32field4(r.int32Field4);
    m->set_int32field5(r.int32Field5);
    m->set_int32field6(r.int32Field6);
    m->set_int32field7(r.int32Field7);
    m->set_int32field8(r.int32Field8);
    m->set_int32field9(r.int32Field9);
    m->set_int32field10(r.int32Field10);
    m->set_int32field11(r.int32Field11);
    m->set_doublefield12(r.doubleField12);
    m->set_doublefield13(r.doubleField13);
    m->set_doublefield14(r.doubleField14);
    m->set_doublefield15(r.doubleField15);
    m->set_int32field16(r.int32Field16);
    m->set_int32field17(r.int32Field17);
    m->set_int32field18(r.int32Field18);
    m->set_int32field19(r.int32Field19);
    m->set_int32field20(r.int32Field20);
    m->set_int32field21(r.int32Field21);
    m->set_int64field22(r.int64Field22);
    // The list is optional, and a protobuf repeated field cannot tell a missing list from an empty
    // one, so the values sit in a wrapper message. The wrapper is created by the first value: with
    // 4, 5, 6 the first pass creates it and the next two append to it. For a missing list, and
    // equally for an empty one, the loop body never runs and the wrapper stays unset.
    if (r.int64sField23)
        for (int64_t v : *r.int64sField23) m->mutable_int64sfield23()->add_values(v);
    if (r.int64sField24)
        for (int64_t v : *r.int64sField24) m->mutable_int64sfield24()->add_values(v);
}

void ToProto(const aidl::vendor::wlx::gnss::WlxBatteryLevelDataItem& r,
             gnss_bench::WlxBatteryLevelDataItem* m) {
    m->set_batterylevel(r.batteryLevel);
}

// The payload is called value in both types; the number beside it is copied as it is.
void ToProto(const aidl::vendor::wlx::gnss::WlxBoolDataItem& r, gnss_bench::WlxBoolDataItem* m) {
    m->set_int32field1(r.int32Field1);
    m->set_value(r.value);
}

// The byte array is copied with its actual length, which is not compared with any expected size.
void ToProto(const aidl::vendor::wlx::gnss::WlxBtDeviceScanDetailsDataItem& r,
             gnss_bench::WlxBtDeviceScanDetailsDataItem* m) {
    m->set_boolfield1(r.boolField1);
    m->set_int32field2(r.int32Field2);
    m->set_bytesfield3(std::string(r.bytesField3.begin(), r.bytesField3.end()));
    m->set_int64field4(r.int64Field4);
    m->set_int64field5(r.int64Field5);
    m->set_int64field6(r.int64Field6);
    m->set_int32field7(r.int32Field7);
}

// Has the same seven fields as the record above, but record and message are separate types, so the
// code is repeated. A field added to one does not reach the other by itself.
void ToProto(const aidl::vendor::wlx::gnss::WlxBtLeDeviceScanDetailsDataItem& r,
             gnss_bench::WlxBtLeDeviceScanDetailsDataItem* m) {
    m->set_boolfield1(r.boolField1);
    m->set_int32field2(r.int32Field2);
    m->set_bytesfield3(std::string(r.bytesField3.begin(), r.bytesField3.end()));
    m->set_int64field4(r.int64Field4);
    m->set_int64field5(r.int64Field5);
    m->set_int64field6(r.int64Field6);
    m->set_int32field7(r.int32Field7);
}

// Nine int32 fields and a closing bool. No value is treated as a marker for unknown; whatever the
// record holds is passed on.
void ToProto(const aidl::vendor::wlx::gnss::WlxCellCdmaDataItem& r,
             gnss_bench::WlxCellCdmaDataItem* m) {
    m->set_int32field1(r.int32Field1);
    m->set_int32field2(r.int32Field2);
    m->set_int32field3(r.int32Field3);
    m->set_int32field4(r.int32Field4);
    m->set_int32field5(r.int32Field5);
    m->set_int32field6(r.int32Field6);
    m->set_int32field7(r.int32Field7);
    m->set_int32field8(r.int32Field8);
    m->set_int32field9(r.int32Field9);
    m->set_boolfield10(r.boolField10);
}

void ToProto(const aidl::vendor::wlx::gnss::WlxCellGwDataItem& r,
             gnss_bench::WlxCellGwDataItem* m) {
    m->set_int32field1(r.int32Field1);
    m->set_int32field2(r.int32Field2);
    m->set_int32field3(r.int32Field3);
    m->set_int32field4(r.int32Field4);
    m->set_int32field5(r.int32Field5);
    m->set_int32field6(r.int32Field6);
    m->set_int32field7(r.int32Field7);
}

// One int32 field more than the seven of the record above, otherwise the same pattern.
void ToProto(const aidl::vendor::wlx::gnss::WlxCellLteDataItem& r,
             gnss_bench::WlxCellLteDataItem* m) {
    m->set_int32field1(r.int32Field1);
    m->set_int32field2(r.int32Field2);
    m->set_int32field3(r.int32Field3);
    m->set_int32field4(r.int32Field4);
    m->set_int32field5(r.int32Field5);
    m->set_int32field6(r.int32Field6);
    m->set_int32field7(r.int32Field7);
    m->set_int32field8(r.int32Field8);
}

void ToProto(const aidl::vendor::wlx::gnss::WlxCellOooDataItem& r,
             gnss_bench::WlxCellOooDataItem* m) {
    m->set_int32field1(r.int32Field1);
    m->set_int32field2(r.int32Field2);
}

// Both strings are set even when empty, and the bools do not affect whether they are copied.
void ToProto(const aidl::vendor::wlx::gnss::WlxNetworkInfoDataItem& r,
             gnss_bench::WlxNetworkInfoDataItem* m) {
    m->set_int32field1(r.int32Field1);
    m->set_stringfield2(r.stringField2);
    m->set_stringfield3(r.stringField3);
    m->set_boolfield4(r.boolField4);
    m->set_boolfield5(r.boolField5);
    m->set_boolfield6(r.boolField6);
}

void ToProto(const aidl::vendor::wlx::gnss::WlxPowerConnectStatusDataItem& r,
             gnss_bench::WlxPowerConnectStatusDataItem* m) {
    m->set_powerconnectstatus(r.powerConnectStatus);
}

void ToProto(const aidl::vendor::wlx::gnss::WlxRilServiceInfoDataItem& r,
             gnss_bench::WlxRilServiceInfoDataItem* m) {
    m->set_int32field1(r.int32Field1);
    m->set_int32field2(r.int32Field2);
    m->set_int32field3(r.int32Field3);
    m->set_stringfield4(r.stringField4);
}

void ToProto(const aidl::vendor::wlx::gnss::WlxScreenStatusDataItem& r,
             gnss_bench::WlxScreenStatusDataItem* m) {
    m->set_screenstatus(r.screenStatus);
}

void ToProto(const aidl::vendor::wlx::gnss::WlxServiceStateDataItem& r,
             gnss_bench::WlxServiceStateDataItem* m) {
    m->set_servicestate(r.serviceState);
}

void ToProto(const aidl::vendor::wlx::gnss::WlxStringDataItem& r,
             gnss_bench::WlxStringDataItem* m) {
    m->set_int32field1(r.int32Field1);
    m->set_value(r.value);
}

// One int64 and two int32 fields, copied without any conversion of units or zones.
void ToProto(const aidl::vendor::wlx::gnss::WlxTimeChangeDataItem& r,
             gnss_bench::WlxTimeChangeDataItem* m) {
    m->set_int64field1(r.int64Field1);
    m->set_int32field2(r.int32Field2);
    m->set_int32field3(r.int32Field3);
}

// Same layout as the record above, kept as an overload of its own because the types differ.
void ToProto(const aidl::vendor::wlx::gnss::WlxTimeZoneChangeDataItem& r,
             gnss_bench::WlxTimeZoneChangeDataItem* m) {
    m->set_int64field1(r.int64Field1);
    m->set_int32field2(r.int32Field2);
    m->set_int32field3(r.int32Field3);
}

// The byte array goes through the iterator range and the string is passed directly: text and raw
// bytes are separate field types in protobuf, though both are held in std::string.
void ToProto(const aidl::vendor::wlx::gnss::WlxWifiSupplicantStatusDataItem& r,
             gnss_bench::WlxWifiSupplicantStatusDataItem* m) {
    m->set_int32field1(r.int32Field1);
    m->set_boolfield2(r.boolField2);
    m->set_boolfield3(r.boolField3);
    m->set_bytesfield4(std::string(r.bytesField4.begin(), r.bytesField4.end()));
    m->set_stringfield5(r.stringField5);
}

// Handles both kinds of list: the scans are always there and hold plain entries, while the ranging
// list may be missing and its entries may be null. The benchmark's observation gives 50 scan
// elements and 10 ranging wrappers, all with a value.
void ToProto(const aidl::vendor::wlx::gnss::WlxApObsData& r, gnss_bench::WlxApObsData* m) {
    m->set_int64field1(r.int64Field1);
    ToProto(r.mergedLocation, m->mutable_mergedlocation());
    m->set_boolfield3(r.boolField3);
    ToProto(r.apCellInfo, m->mutable_apcellinfo());
    m->set_int32field5(r.int32Field5);
    for (const auto& e : r.apScanDataList) ToProto(e, m->add_apscandatalist());
    m->set_int32field7(r.int32Field7);
    if (r.apRangingDataList)
        for (const auto& e : *r.apRangingDataList) {
            // The wrapper is added before the entry is tested, because a repeated field cannot
            // hold a null. A null entry becomes a wrapper without a value, so the count and the
            // positions survive: entry, null, entry gives three wrappers, the middle one unset.
            auto* x = m->add_aprangingdatalist();
            if (e) ToProto(*e, x->mutable_value());
        }
}

// One byte and four int32 fields; the observation record above embeds its cell data through a
// submessage, so these values end up one level below it.
void ToProto(const aidl::vendor::wlx::gnss::WlxApCellInfo& r, gnss_bench::WlxApCellInfo* m) {
    m->set_bytefield1(r.byteField1);
    m->set_int32field2(r.int32Field2);
    m->set_int32field3(r.int32Field3);
    m->set_int32field4(r.int32Field4);
    m->set_int32field5(r.int32Field5);
}

// Runs once per scan, 50 times for the benchmark's observation, and the string is copied each
// time.
void ToProto(const aidl::vendor::wlx::gnss::WlxApScanData& r, gnss_bench::WlxApScanData* m) {
    m->set_int64field1(r.int64Field1);
    m->set_int32field2(r.int32Field2);
    m->set_int64field3(r.int64Field3);
    m->set_bytefield4(r.byteField4);
    m->set_stringfield5(r.stringField5);
    m->set_bytefield6(r.byteField6);
    m->set_int32field7(r.int32Field7);
    m->set_int32field8(r.int32Field8);
    m->set_int32field9(r.int32Field9);
}

// Reached only for ranging entries that are present. Its scan results form a further list, so they
// lie below the observation, the wrapper and this message.
void ToProto(const aidl::vendor::wlx::gnss::WlxApRangingData& r, gnss_bench::WlxApRangingData* m) {
    m->set_int64field1(r.int64Field1);
    m->set_int64field2(r.int64Field2);
    m->set_int32field3(r.int32Field3);
    for (const auto& e : r.scanResultList) ToProto(e, m->add_scanresultlist());
}

void ToProto(const aidl::vendor::wlx::gnss::WlxApRangingScanResult& r,
             gnss_bench::WlxApRangingScanResult* m) {
    m->set_int32field1(r.int32Field1);
    m->set_int32field2(r.int32Field2);
    m->set_int32field3(r.int32Field3);
    m->set_int32field4(r.int32Field4);
    m->set_int32field5(r.int32Field5);
}

// Floats and bytes alternate in blocks, so the type in the setter name changes at fields 2, 6, 8,
// 9 and 12.
void ToProto(const aidl::vendor::wlx::gnss::WlxApLocationData& r,
             gnss_bench::WlxApLocationData* m) {
    m->set_int64field1(r.int64Field1);
    m->set_floatfield2(r.floatField2);
    m->set_floatfield3(r.floatField3);
    m->set_floatfield4(r.floatField4);
    m->set_floatfield5(r.floatField5);
    m->set_bytefield6(r.byteField6);
    m->set_bytefield7(r.byteField7);
    m->set_floatfield8(r.floatField8);
    m->set_int32field9(r.int32Field9);
    m->set_int32field10(r.int32Field10);
    m->set_int32field11(r.int32Field11);
    m->set_floatfield12(r.floatField12);
}

void ToProto(const aidl::vendor::wlx::gnss::WlxApSpecialInfo& r, gnss_bench::WlxApSpecialInfo* m) {
    m->set_int64field1(r.int64Field1);
    m->set_bytefield2(r.byteField2);
}

// Three byte fields (2, 8 and 10) are spread among wider integers and a string; each is widened
// separately.
void ToProto(const aidl::vendor::wlx::gnss::WlxApInfo& r, gnss_bench::WlxApInfo* m) {
    m->set_int64field1(r.int64Field1);
    m->set_bytefield2(r.byteField2);
    m->set_int32field3(r.int32Field3);
    m->set_int32field4(r.int32Field4);
    m->set_int32field5(r.int32Field5);
    m->set_int32field6(r.int32Field6);
    m->set_stringfield7(r.stringField7);
    m->set_bytefield8(r.byteField8);
    m->set_int64field9(r.int64Field9);
    m->set_bytefield10(r.byteField10);
}

// Begins like the access point observation, with an int64, a merged location, a bool and cell
// data, but has no lists, so repeating the conversion on one message overwrites the same fields
// and does not grow it.
void ToProto(const aidl::vendor::wlx::gnss::WlxBSObsData& r, gnss_bench::WlxBSObsData* m) {
    m->set_int64field1(r.int64Field1);
    ToProto(r.mergedLocation, m->mutable_mergedlocation());
    m->set_boolfield3(r.boolField3);
    ToProto(r.bsCellInfo, m->mutable_bscellinfo());
}

// Matches the field layout of the access point cell record, but fills a different message type.
void ToProto(const aidl::vendor::wlx::gnss::WlxBsCellInfo& r, gnss_bench::WlxBsCellInfo* m) {
    m->set_bytefield1(r.byteField1);
    m->set_int32field2(r.int32Field2);
    m->set_int32field3(r.int32Field3);
    m->set_int32field4(r.int32Field4);
    m->set_int32field5(r.int32Field5);
}

// Byte fields occur singly (1 and 8) and in pairs (10 and 11, 14 and 15) between the int32 and
// float fields, so the numbers are the only safe guide when comparing this with the record.
void ToProto(const aidl::vendor::wlx::gnss::WlxBsLocationData& r,
             gnss_bench::WlxBsLocationData* m) {
    m->set_bytefield1(r.byteField1);
    m->set_int32field2(r.int32Field2);
    m->set_int32field3(r.int32Field3);
    m->set_int32field4(r.int32Field4);
    m->set_int32field5(r.int32Field5);
    m->set_floatfield6(r.floatField6);
    m->set_floatfield7(r.floatField7);
    m->set_bytefield8(r.byteField8);
    m->set_floatfield9(r.floatField9);
    m->set_bytefield10(r.byteField10);
    m->set_bytefield11(r.byteField11);
    m->set_floatfield12(r.floatField12);
    m->set_floatfield13(r.floatField13);
    m->set_bytefield14(r.byteField14);
    m->set_bytefield15(r.byteField15);
}

// The first five fields have the same types as in the cell record above; a sixth, a byte, is
// added.
void ToProto(const aidl::vendor::wlx::gnss::WlxBsSpecialInfo& r, gnss_bench::WlxBsSpecialInfo* m) {
    m->set_bytefield1(r.byteField1);
    m->set_int32field2(r.int32Field2);
    m->set_int32field3(r.int32Field3);
    m->set_int32field4(r.int32Field4);
    m->set_int32field5(r.int32Field5);
    m->set_bytefield6(r.byteField6);
}

// Also begins with a byte and four int32 fields, but its sixth field is an int64, where the record
// above has a byte.
void ToProto(const aidl::vendor::wlx::gnss::WlxBsInfo& r, gnss_bench::WlxBsInfo* m) {
    m->set_bytefield1(r.byteField1);
    m->set_int32field2(r.int32Field2);
    m->set_int32field3(r.int32Field3);
    m->set_int32field4(r.int32Field4);
    m->set_int32field5(r.int32Field5);
    m->set_int64field6(r.int64Field6);
}
