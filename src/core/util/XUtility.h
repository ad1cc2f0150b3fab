#pragma once
// XUtility: the collection of static helper operations, without instances.
// Each group lives in a header of its own; XUtility gathers them so that every
// helper is reached as XUtility::Xname.
#include "core/app/XApplicationFolders.h"
#include "core/app/XEdition.h"
#include "core/app/XLog.h"
#include "core/constants/XNamedColours.h"
#include "core/constants/XTimeZones.h"
#include "core/export/XDXFUtility.h"
#include "core/util/XUtilityAddress.h"
#include "core/util/XUtilityDateTime.h"
#include "core/util/XUtilityFiles.h"
#include "core/util/XUtilityFirmware.h"
#include "core/util/XUtilityGrid.h"
#include "core/util/XUtilityHeader.h"
#include "core/util/XUtilitySegments.h"
#include "core/util/XUtilityText.h"
#include "core/util/XUtilityXml.h"
#include "core/util/XUtilityZip.h"

struct XUtility : XUtilityLog,
                  XUtilityEdition,
                  XUtilityText,
                  XUtilityAddress,
                  XUtilityGrid,
                  XUtilityDateTime,
                  XUtilityHeader,
                  XUtilitySegments,
                  XUtilityFiles,
                  XUtilityZip,
                  XUtilityXml,
                  XUtilityFirmware,
                  XUtilityTimeZones,
                  XUtilityColours,
                  XUtilityDXF,
                  XUtilityLocalAddresses
{
    XUtility() = delete;
};
