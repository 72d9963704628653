package vendor.wlx.gnss;

@VintfStability
parcelable WlxSystemStatusLocation {
    WlxTime timeField1;
    WlxTime timeField2;
    WlxMergedLocation mergedLocation;
    WlxLocationExtended locationExtended;
}
