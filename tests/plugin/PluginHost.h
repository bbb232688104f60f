// A recording host with one instance that prints the library's callbacks by name, and a
// record the test fills itself (for callbacks that need no MDX file).
#ifndef HARMONODE_TESTS_PLUGIN_PLUGINHOST_H
#define HARMONODE_TESTS_PLUGIN_PLUGINHOST_H

#include "hosts/recording/RecordingHost.h"
#include "plugin/Exports.h"
#include "plugin/InstanceRecord.h"
#include "tests/plugin/ExpectedTraces.h"
#include "tests/support/Bits.h"
#include "tests/support/CaseName.h"
#include "tests/support/TableFixtures.h"

#include <cstring>
#include <string>
#include <vector>

inline recording::CallbackNames exported_callback_names()
{
    return {
        {reinterpret_cast<const void*>(&Prepare_Harmonode), "Prepare_Harmonode"},
        {reinterpret_cast<const void*>(&Initialize_Harmonode), "Initialize_Harmonode"},
        {reinterpret_cast<const void*>(&Simulate_Harmonode), "Simulate_Harmonode"},
        {reinterpret_cast<const void*>(&Close_Harmonode), "Close_Harmonode"},
        {reinterpret_cast<const void*>(&Validate_Harmonode), "Validate_Harmonode"},
        {reinterpret_cast<const void*>(&Serialize_Harmonode), "Serialize_Harmonode"},
    };
}

struct PluginHost {
    PluginHost() { instance.callback_names = exported_callback_names(); }
    PluginHost(const PluginHost&) = delete;
    PluginHost& operator=(const PluginHost&) = delete;
    // Whatever table a test left behind (in the registered block or its own record) goes
    // with the host.
    ~PluginHost()
    {
        if (InstanceRecord* registered_record = registered();
            registered_record != &record && registered_record != nullptr) {
            ReleaseTable(*registered_record);
        }
        ReleaseTable(record);
    }

    // Registers `record` as the instance's user data, holding `rows` as its table, as a
    // successful initialisation would leave it.
    InstanceRecord& give_record(const std::vector<Row>& rows, std::int32_t voltage_source = 1)
    {
        std::memset(&record, 0, sizeof record);
        record.m_bVoltageSource = voltage_source;
        AttachTable(record, make_table(rows).release());
        instance.user_data = &record;
        instance.user_data_size = kInstanceRecordSize;
        return record;
    }

    // The same record without a table, as a failed initialisation or a close leaves it.
    InstanceRecord& give_record_without_table(std::int32_t voltage_source = 1)
    {
        ReleaseTable(give_record({}, voltage_source));
        return record;
    }

    // The record the library registered, or null.
    InstanceRecord* registered() const { return static_cast<InstanceRecord*>(instance.user_data); }

    // The trace so far, cleared for the next call.
    Lines take_trace()
    {
        Lines lines = trace.lines();
        trace.clear();
        return lines;
    }

    recording::Trace trace;
    recording::RecordingInstance instance{trace};
    InstanceRecord record{};
};

#endif
