#pragma once

// Chains, chain variations and meta-chains: initialising, inserting, copying and naming them, and
// applying a meta-chain to all instances.
//
// Chain numbers are 0..15, variations 0..2 (-1: the chain's own settings where a variation may be
// the chain), meta-chains 0..15; any other number changes nothing. Status texts (flag 8) count
// from 1.

#include "model/InstanceModel.h"

// A chain or variation as initialised: settings and sequence -1, conditions -1, 0, -1, -1, -1.
ChainRecord FreshChain(int chain);
ChainVariation FreshVariation();

void Chain_Initialize(InstanceModel& instance, int chain, int flags);
// Inserts a fresh chain; the following ones move up and chain 15 falls off. References to chains
// are not renumbered.
void Chain_InsertEmpty(InstanceModel& instance, int chain, int flags);
void Chain_Copy(InstanceModel& destination, int destinationChain, int sourceChain,
                const InstanceModel& source);
void Chain_SetName(InstanceModel& instance, int chain, const char* text);

void ChainVar_Initialize(InstanceModel& instance, int chain, int variation, int flags);
// Inserts a fresh variation; the following ones move up and variation 2 falls off.
void ChainVar_InsertEmpty(InstanceModel& instance, int chain, int variation, int flags);
// Copies a variation, or the chain's own settings (variation -1), of a source chain to a variation
// or to the chain's own settings of a destination chain.
void ChainVar_Copy(InstanceModel& destination, int chain, int variation, int sourceChain, int sourceVariation,
                   const InstanceModel& source);

// Applies the current meta-chain: each instance with an entry switches to its chain or program.
void MetaChain_Apply(InstanceModel& instance, int flags);
// Switches one instance to a meta-chain entry (a chain, limited to its chains, or -2 - p for
// program p): the variation goes back to the chain's own settings and the chain is selected.
void MetaChain_SwitchInstance(InstanceModel& instance, int entry, int selectFlags);
void MetaChain_Initialize(int metaChain, int flags);
// Inserts a fresh meta-chain; the following ones move up and meta-chain 15 falls off.
void MetaChain_InsertInitial(int metaChain, int flags);
void MetaChain_SetName(int metaChain, const char* text);
// The meta-chain controls and name of the editor, while it is open.
void RefreshMetaChainControls();
