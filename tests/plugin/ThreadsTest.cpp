// Many instances on many threads: each run gives exactly what it gives alone.
#include "host/HarmonodeModel.h"
#include "plugin/Exports.h"
#include "tests/plugin/PluginHost.h"

#include <gtest/gtest.h>

#include <cstring>
#include <thread>

namespace {

// Runs eight instances one after another, then again with one thread each, and compares the bit
// patterns the two passes recorded. run_instance builds its own PluginHost and drives it with
// inputs derived only from the instance number and the step, so a difference between the passes
// points to state shared between instances.
constexpr int kInstances = 8;
constexpr int kSteps = 2000;

// A different table for each instance.
std::vector<Row> table_of(int instance)
{
    std::vector<Row> rows;
    // Instance 2 gets {0, 1, 0} and then five rows whose first column runs from 52 to 252;
    // instance 1 gets four rows from 51 to 201 and no zero row.
    if (instance % 2 == 0) rows.push_back({0.0, 0.5 * instance, 0.0});
    for (int i = 1; i <= 3 + instance; ++i) {
        rows.push_back({50.0 * i + instance, 1.0 / i, 0.1 * instance - 0.3 * i});
    }
    return rows;
}

// Everything one run of an instance hands the host, as bit patterns, step by step.
std::vector<std::uint64_t> run_instance(int instance)
{
    PluginHost host;
    host.trace.set_on(false);
    host.give_record(table_of(instance), instance % 2);
    std::vector<std::uint64_t> written;
    auto keep = [&written](double value) { written.push_back(bits(value)); };
    for (int step = 0; step < kSteps; ++step) {
        host.instance.time = 1e-5 * step;
        host.instance.state[0] = 0.25 * step;
        host.instance.state[2] = -0.5 * instance;
        Simulate_Harmonode(&host.instance);
        if (step % 3 == 0) Validate_Harmonode(&host.instance);
        for (std::int32_t row = 0; row < static_cast<std::int32_t>(kVariableCount); ++row)
            keep(host.instance.right_sides.at(row));
        for (const CModelOutput& output : kOutputs) keep(host.instance.outputs.at(output.m_szName));
        keep(host.record.m_pMDXData->m_dAccepted);
    }
    Close_Harmonode(&host.instance);
    return written;
}

TEST(Threads, InstancesOnManyThreadsAgreeWithASingleThreadBitForBit)
{
    std::vector<std::vector<std::uint64_t>> alone(kInstances);
    for (int i = 0; i < kInstances; ++i) alone[i] = run_instance(i);

    // Sized before the threads start: each thread assigns only its own element and nothing
    // reallocates, so no lock is needed.
    std::vector<std::vector<std::uint64_t>> together(kInstances);
    std::vector<std::thread> threads;
    for (int i = 0; i < kInstances; ++i) {
        threads.emplace_back([&together, i] { together[i] = run_instance(i); });
    }
    for (std::thread& thread : threads) thread.join();

    for (int i = 0; i < kInstances; ++i) {
        EXPECT_EQ(together[i], alone[i]) << "instance " << i;
    }
    // Equal runs would prove little if the tables made no difference to the output.
    EXPECT_NE(alone[0], alone[1]) << "the instances have different tables";
}

}  // namespace
