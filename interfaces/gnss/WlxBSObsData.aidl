package vendor.wlx.gnss;

@VintfStability
parcelable WlxBSObsData {
    long int64Field1;
    WlxMergedLocation mergedLocation;
    boolean boolField3;
    WlxBsCellInfo bsCellInfo;
}
