#!/bin/sh
# Each fuzz target from its seed corpus in one process, with a fixed seed and a fixed number
# of runs (deterministic; up to about a minute each on a two-core CI machine). fuzz/run
# prints the executions and findings of each target; any finding fails the step.
set -eu
cd "$(dirname "$0")/../.."
status=0
sh fuzz/run -seed 1 -runs 600000 fuzz_archive || status=1
sh fuzz/run -seed 1 -runs 150000 fuzz_mdx_loader || status=1
sh fuzz/run -seed 1 -runs 3000000 fuzz_number || status=1
sh fuzz/run -seed 1 -runs 2000000 fuzz_file_name || status=1
# The fit's least squares of short records and records with gaps take milliseconds an
# input once the corpus reaches them: 100000 runs are about a minute and a quarter.
sh fuzz/run -seed 1 -runs 100000 fuzz_mdx_readers || status=1
sh fuzz/run -seed 1 -runs 60000 fuzz_mdx_check || status=1
sh fuzz/run -seed 1 -runs 300000 fuzz_comtrade || status=1
exit $status
