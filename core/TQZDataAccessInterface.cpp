#include "TQZDataAccessInterface.h"

#include "DataSet.h"

// Every body does nothing: an implementation overrides what it supports.

TQZDataAccessInterface::TQZDataAccessInterface(QObject* Owner) : QObject(Owner) {}

TQZDataAccessInterface::~TQZDataAccessInterface() = default;

std::int32_t TQZDataAccessInterface::Connect(const std::string& /*ConnectionString*/) {
    return 0;
}

std::int32_t TQZDataAccessInterface::DisConnect(bool /*Flag1*/, bool /*Flag2*/) {
    return 0;
}

std::int32_t TQZDataAccessInterface::GetTable(const std::string& /*TableName*/) {
    return 0;
}

std::int32_t TQZDataAccessInterface::GetField(std::int32_t /*Table*/,
                                              const std::string& /*FieldName*/) {
    return 0;
}

std::string TQZDataAccessInterface::GetFieldName(std::int32_t /*Table*/, std::int32_t /*Field*/) {
    return {};
}

bool TQZDataAccessInterface::SelectBegin(std::int32_t /*Table*/, const std::string& /*Where*/) {
    return false;
}

bool TQZDataAccessInterface::SelectNext(std::int32_t /*Table*/) {
    return false;
}

bool TQZDataAccessInterface::SelectPrevious(std::int32_t /*Table*/) {
    return false;
}

bool TQZDataAccessInterface::Delete(std::int32_t /*Table*/, const std::string& /*Where*/,
                                    bool /*CurrentRecordOnly*/) {
    return false;
}

platform::Variant TQZDataAccessInterface::GetFieldValue(std::int32_t /*Table*/,
                                                        std::int32_t /*Field*/) {
    return {};
}

void TQZDataAccessInterface::SetFieldValue(std::int32_t /*Table*/, std::int32_t /*Field*/,
                                           const platform::Variant& /*Value*/) {}

std::int32_t TQZDataAccessInterface::GetCount(std::int32_t /*Table*/) {
    return 0;
}

bool TQZDataAccessInterface::GoToKey(std::int32_t /*Table*/, const std::string& /*KeyColumns*/,
                                     const platform::Variant& /*KeyValues*/,
                                     bool /*CaseSensitive*/) {
    return false;
}

bool TQZDataAccessInterface::GoToKeyNext(std::int32_t /*Table*/, const std::string& /*KeyColumns*/,
                                         const platform::Variant& /*KeyValues*/,
                                         bool /*CaseSensitive*/) {
    return false;
}

void TQZDataAccessInterface::Commit(bool /*Flag*/, bool /*KeepOpen*/) {}

void TQZDataAccessInterface::QZDeleteForFileID(std::int32_t /*QZFileID*/) {}

void TQZDataAccessInterface::QZLOAD_Append(const std::string& /*QZLoadType*/,
                                           const std::string& /*QZLoadFrom*/,
                                           const std::string& /*QZSystemName*/,
                                           const std::string& /*QZComputerType*/,
                                           const std::string& /*QZComputerLocation*/,
                                           const std::string& /*QZApplicationName*/) {}

void TQZDataAccessInterface::QZFILE_Append(
    std::int32_t /*QZLanguageID*/, std::int32_t /*QZSystemID*/, std::int32_t /*QZComputerID*/,
    std::int32_t /*QZApplicationID*/, const std::string& /*QZDirectory*/,
    const std::string& /*QZFileName*/, std::int32_t /*QZFileTime*/, std::int32_t /*QZFileSize*/) {}

void TQZDataAccessInterface::QZOBJECT_Append(
    std::int32_t /*QZFileID*/, std::int32_t /*QZObjectID*/, std::int32_t /*QZLanguageID*/,
    bool /*QZInPackage*/, const std::string& /*QZObjectName*/,
    const std::string& /*QZObjectIdentifier*/, const std::string& /*QZObjectInherits*/,
    const std::string& /*QZObjectType*/, std::int32_t /*QZIcon*/,
    const std::string& /*QZSubObjectParentName*/, const std::string& /*QZInheritsParentName*/,
    const std::string& /*QZScopeOrNameSpace*/, std::int32_t /*QZSystemID*/,
    std::int32_t /*QZComputerID*/, std::int32_t /*QZApplicationID*/) {}

void TQZDataAccessInterface::QZENTRY_Append(
    std::int32_t /*QZFileID*/, std::int32_t /*QZObjectID*/, std::int32_t /*QZEntryID*/,
    std::int32_t /*QZLanguageID*/, const std::string& /*QZEntryName*/,
    const std::string& /*QZObjectIdentifier*/, const std::string& /*QZEntryResultType*/,
    std::int32_t /*QZScope*/, const std::string& /*QZParameterTypes*/) {}

void TQZDataAccessInterface::QZROW_Append(std::int32_t /*QZFileID*/, std::int32_t /*QZObjectID*/,
                                          std::int32_t /*QZEntryID*/,
                                          std::int32_t /*QZStatementID*/,
                                          std::int32_t /*QZLanguageID*/,
                                          const std::string& /*QZRow*/, bool /*QZCall*/,
                                          std::int32_t /*QZSequentialRowID*/) {}

void TQZDataAccessInterface::QZROW_SetCall(std::int32_t /*QZFileID*/, std::int32_t /*QZObjectID*/,
                                           std::int32_t /*QZEntryID*/,
                                           std::int32_t /*QZStatementID*/) {}

void TQZDataAccessInterface::QZWORD_Append(
    std::int32_t /*QZFileID*/, std::int32_t /*QZObjectID*/, std::int32_t /*QZEntryID*/,
    std::int32_t /*QZStatementID*/, std::int32_t /*QZWordID*/, std::int32_t /*QZLanguageID*/,
    std::int32_t /*QZSectionType*/, std::int32_t /*QZSectionLevel*/, const std::string& /*QZWord*/,
    std::int32_t /*QZWordType*/, const std::string& /*QZObjectIdentifier*/,
    std::int32_t /*QZSequentialRowID*/, std::int32_t /*QZSequentialPosID*/) {}

void TQZDataAccessInterface::QZDEPENDENCIES_Append(
    std::int32_t /*QZFileID*/, std::int32_t /*QZObjectID*/, std::int32_t /*QZEntryID*/,
    std::int32_t /*QZStatementID*/, std::int32_t /*QZWordID*/, std::int32_t /*QZInheritsFileID*/,
    std::int32_t /*QZInheritsObjectID*/, std::int32_t /*QZSystemID*/, std::int32_t /*QZComputerID*/,
    std::int32_t /*QZApplicationID*/, std::int32_t /*QZFromFileID*/,
    std::int32_t /*QZFromObjectID*/, std::int32_t /*QZFromEntryID*/,
    std::int32_t /*QZFromStatementID*/, std::int32_t /*QZFromWordID*/,
    std::int32_t /*QZFromSystemID*/, std::int32_t /*QZFromComputerID*/,
    std::int32_t /*QZFromApplicationID*/, std::int32_t /*QZDependencyType*/,
    std::int32_t /*QZFromOtherDatabaseID*/) {}

void TQZDataAccessInterface::QZPACKAGE_Append(
    std::int32_t /*QZFileID*/, std::int32_t /*QZPackageID*/, const std::string& /*QZPackageName*/,
    const std::string& /*QZPackageType*/, const std::string& /*QZFileName*/,
    const std::string& /*QZObjectIdentifier*/, std::int32_t /*QZObjectFileID*/,
    std::int32_t /*QZObjectID*/) {}

void TQZDataAccessInterface::QZATTRIBUTE_Append(std::int32_t /*QZAttributeType*/,
                                                const std::string& /*QZAttributeName*/) {}

void TQZDataAccessInterface::QZDATAFLOW_Append(std::int32_t /*QZFileID*/,
                                               std::int32_t /*QZStatementID*/,
                                               std::int32_t /*QZWordID*/,
                                               std::int32_t /*QZFromFileID*/,
                                               std::int32_t /*QZFromStatementID*/,
                                               std::int32_t /*QZFromWordID*/) {}

std::unique_ptr<core::DataSet>
TQZDataAccessInterface::GetQuery(QObject* /*Owner*/, platform::StringList& /*SQL*/, bool /*Flag*/) {
    return nullptr;
}

std::optional<std::string> TQZDataAccessInterface::lockLoad(const std::string& /*holder*/) {
    return std::nullopt;
}

void TQZDataAccessInterface::unlockLoad() {}

bool TQZDataAccessInterface::beginBulkLoad() {
    return false;
}

void TQZDataAccessInterface::endBulkLoad() {}

void TQZDataAccessInterface::rollback() {}

TQZDataAccessInterface::Traffic TQZDataAccessInterface::traffic() const {
    return {};
}

void TQZDataAccessInterface::keepSelections(bool) {}
