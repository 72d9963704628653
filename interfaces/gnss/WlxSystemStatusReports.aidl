package vendor.wlx.gnss;

@VintfStability
parcelable WlxSystemStatusReports {
    boolean boolField1;
    WlxSystemStatusLocation[] locationList;
    WlxSystemStatusTimeAndClock[] timeAndClockList;
    WlxSystemStatusXoState[] xoStateList;
    WlxSystemStatusErrRecovery[] errRecoveryList;
    WlxSystemStatusInjectedPosition[] injectedPositionList;
    WlxSystemStatusBestPosition[] bestPositionList;
    WlxSystemStatusDovra[] dovraList;
    WlxSystemStatusEphemeris[] ephemerisList;
    WlxSystemStatusSvHealth[] svHealthList;
    WlxSystemStatusPdr[] pdrList;
    WlxSystemStatusNavData[] navDataList;
    WlxSystemStatusPositionFailure[] positionFailureList;
    WlxSystemStatusRfAndParams[] rfAndParamsList;
}
