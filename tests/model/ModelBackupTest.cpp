// The copy of the model that a failed load is undone from: every record it keeps is told apart
// from a changed one and put back byte for byte.

#include "model/ModelBackup.h"
#include "model/AutomationState.h"
#include "tests/model/ModelFixture.h"
#include "tests/support/ModelRecords.h"

#include <functional>

using ModelBackupTest = ModelTest;

TEST_F(ModelBackupTest, EachRecordChangedIsSeenAndPutBack) {
    const struct {
        const char* record;
        std::function<void()> change;
    } cases[] = {
        {"a step of the last instance", [] { GetInstance(kInstanceCount - 1)->lanes[127].lane[5][63] ^= 1; }},
        {"system settings", [] { SystemSettingsBlock().element[kSystemSettingCount - 1] ^= 1; }},
        {"unit settings", [] { UnitSettingsBlock().element[0] ^= 1; }},
        {"instance names", [] { InstanceNameTable().names[7][0] ^= 1; }},
        {"meta-chains", [] { MetaChains().refLoopBeats ^= 1; }},
        {"meta-chain names", [] { MetaChainNameTable().names[15][46] ^= 1; }},
        {"automation", [] { Automation().itemCount ^= 1; }},
        {"current instance", [] { SetCurrentInstancePointer(3); }},
    };
    ModelBackup backup;
    EXPECT_FALSE(backup.Matches()) << "nothing taken yet";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.record);
        const ModelParts before = ModelRecords();
        backup.Take();
        EXPECT_TRUE(backup.Matches());
        c.change();
        EXPECT_FALSE(backup.Matches());
        backup.Restore();
        EXPECT_TRUE(backup.Matches());
        EXPECT_EQ(ModelDifferences(ModelRecords(), before), "");
    }
}
