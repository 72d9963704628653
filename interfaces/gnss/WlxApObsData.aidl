package vendor.wlx.gnss;

@VintfStability
parcelable WlxApObsData {
    long int64Field1;
    WlxMergedLocation mergedLocation;
    boolean boolField3;
    WlxApCellInfo apCellInfo;
    int int32Field5;
    WlxApScanData[] apScanDataList;
    int int32Field7;
    @nullable WlxApRangingData[] apRangingDataList;
}
