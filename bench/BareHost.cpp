/*
 * Answers parameter lookups from two stored strings and owns the memory blocks it hands out.
 * Lookup results point into those strings, and blocks stay valid until the instance is destroyed.
 */
#include "bench/BareHost.h"

#include <cstring>
#include <utility>

BareInstance::BareInstance(std::string file_name, std::string source_type)
    : file_name_(std::move(file_name)), source_type_(std::move(source_type))
{
}

void* BareInstance::AllocateUserDataMemory(std::uint32_t nSize)
{
    // A zero-byte request gets one byte, so the returned pointer always has storage behind it.
    user_memory_.push_back(std::make_unique<unsigned char[]>(nSize == 0 ? 1 : nSize));
    return user_memory_.back().get();
}

std::int32_t BareInstance::SetUserData(void* pData, std::uint32_t nSize)
{
    // Only the pointer is kept, so the caller's data must outlive its use through GetUserData.
    user_data_ = pData;
    user_data_size_ = nSize;
    return 1;
}

void* BareInstance::GetUserData(std::uint32_t* pnSize)
{
    if (pnSize != nullptr) *pnSize = user_data_size_;
    return user_data_;
}

const char* BareInstance::GetValNode_ncFile(const char* szName)
{
    return std::strcmp(szName, "CH") == 0 ? file_name_.c_str() : nullptr;
}

const char* BareInstance::GetNode_ncParam(const char* szName)
{
    if (std::strcmp(szName, "TYPE") == 0) return source_type_.c_str();
    if (std::strcmp(szName, "CH") == 0) return file_name_.c_str();
    return nullptr;
}

std::int32_t BareInstance::ReportMessage(std::int32_t, const char* szText)
{
    // Null becomes an empty message, since assigning a null pointer to std::string is undefined.
    last_message = szText != nullptr ? szText : "";
    return 1;
}
