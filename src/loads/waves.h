// The sea state: the wave table and the linear wave parameters of deck 15, the
// current wave, and the wave and current kinematics every element load routine
// evaluates.  Linear (Airy) waves, deep-water or finite-depth form per wave.
#pragma once

#include <cstdint>
#include <span>

#include "platform/common.h"
#include "platform/farray.h"

namespace osk {

inline constexpr int kMaxWaves = 100;

// Wave components in the order of the WDEF cards.
struct WaveTable {
    std::int32_t NWAVE = 0;             // number of waves, 0-100
    FArray<double, kMaxWaves> WVPRD;    // period, s
    FArray<double, kMaxWaves> WVFRQ;    // circular frequency 2 pi / T
    FArray<double, kMaxWaves> WVHGT;    // height, crest to trough
    FArray<double, kMaxWaves> WVAMP;    // amplitude H / 2
    FArray<double, kMaxWaves> WVPHS;    // phase, radians
    FArray<double, kMaxWaves> WVDIR;    // direction of propagation, radians in -pi .. pi
    FArray<double, kMaxWaves> WVNUM;    // wave number k
    FArray<double, kMaxWaves> WVLEN;    // wave length 2 pi / k
};
OSK_BLOCK(WaveTable, WAVTAB);

// Linear wave parameters of structures 1-3 (index s last).  Diffraction row r
// stands for the wave direction -180 + 45 (r - 1) degrees; row 9 (+180) repeats row 1.
struct LinearWaveParams {
    FArray<double, 3> BFEQ;                     // heave force added to the linear stiffness
    FArray<double, 3> ZCGE;                     // Z from which the heave displacement is measured
    FArray<FMatrix<double, 6, 6>, 3> STFLIN;    // linear stiffness; LSTF card k fills column k
    FArray<FMatrix<double, 6, 6>, 3> ADMLIN;    // radiation added mass; ADDM card k is row k
    FArray<FMatrix<double, 6, 6>, 3> DMPLIN;    // linear damping; DAMP card k is row k
    FArray<FMatrix<double, 6, 9>, 3> DIFAMP;    // diffraction amplitude (component, direction row)
    FArray<FMatrix<double, 6, 9>, 3> DIFPHA;    // diffraction phase, radians
};
OSK_BLOCK(LinearWaveParams, LINWAV);

// The current wave, made current by CPWAVE.  The last five words serve the
// kinematics: cosine and sine of the direction and the finite-depth factors
// exp(-2 k d), 1 / (1 - exp(-2 k d)) and 1 / (1 + exp(-2 k d)), worked out once
// per wave of the table (again when its direction, wave number or the depth change).
struct CurrentWave {
    double WHT = 0.0;     // amplitude
    double WPRD = 0.0;    // period; 0 means no wave
    double WDIRN = 0.0;   // direction, radians
    double WAVEL = 0.0;   // length
    double WNUMB = 0.0;   // wave number
    double WFREQ = 0.0;   // circular frequency
    double WTIME = 0.0;   // work value of the diffraction force
    double WVPHAS = 0.0;  // phase, radians
    std::int32_t NWAVTH = 0;  // 1 deep water, 2 finite depth
    double cosDir = 1.0;
    double sinDir = 0.0;
    double depthDecay = 0.0;   // exp(-2 k d)
    double overSinh = 0.0;     // 1 / (1 - exp(-2 k d))
    double overCosh = 0.0;     // 1 / (1 + exp(-2 k d))
};
OSK_BLOCK(CurrentWave, WAVCUR);

// Trace level of CPWAVE, looked up once per run (-9999 until then).
struct WaveTraceCache {
    int cpwaveLevel = -9999;
    int cpwaveOnly = 0;  // a positive second integer of the entry traces that wave alone
};
OSK_BLOCK(WaveTraceCache, WAVTRC);

// The waves of the table as CPWAVE makes them current, each with the part of its
// phase that the time alone gives, made once per wave time rather than once per
// element and wave: currentWaves() compares the table, the depth and the wave
// time with those they were made from and makes them again when one differs.
// While CPWAVE is traced, use(i) makes wave i current through CPWAVE and the other
// calls work on the current wave, so that the trace keeps one entry per use.  The
// operations are those of CPWAVE, WAVELV and WAVKIN, in the same order.
struct WaveSnapshot {
    double time = 0.0;
    double depth = 0.0;
    std::int32_t count = -1;  // -1 until made
    bool traced = false;
    FArray<CurrentWave, kMaxWaves> waves;
    FArray<double, kMaxWaves> timePart;  // 2 pi (t / T - trunc(t / T)); 0 without a period

    // Makes wave i the one elevation and kinematics use (a call of CPWAVE while traced).
    void use(int i) const;
    // Elevation of wave i at X(1), X(2).
    double elevation(int i, std::span<const double, 3> X) const;
    // Elevation, particle velocity and acceleration of wave i at X.
    void kinematics(int i, std::span<const double, 3> X, double& ETA, std::span<double, 3> V,
                    std::span<double, 3> A) const;
    // The elevations of the waves of the table summed at X(1), X(2), in table order.
    double elevationSum(std::span<const double, 3> X) const;
};
OSK_BLOCK(WaveSnapshot, WAVSNP);

// The waves at the present wave time, made again when the table, the depth or the
// time has changed since the last call.
const WaveSnapshot& currentWaves();

// The time at which the waves are evaluated: TIMNOW + DT at the predicted end of a
// step (STAGE 1), TIMNOW otherwise and in the load-generation evaluation (option
// word LDOP = -1).
double waveTime();

// Makes wave IWAVE of the wave table the current wave.
void CPWAVE(int IWAVE);
// Surface elevation of the current wave at X(1), X(2).
void WAVELV(std::span<const double, 3> X, double& ETA);
// Elevation at X(1), X(2), particle velocity V and acceleration A at X.
void WAVKIN(std::span<const double, 3> X, double& ETA, std::span<double, 3> V, std::span<double, 3> A);
// Still-water hydrostatic pressure and dynamic wave pressure of the current wave at X.
void WAVPRS(std::span<const double, 3> X, double& PSTAT, double& PDYN);
// Velocity of the profiled current at level Z (call only with NCPRF > 0).
void CURPRF(double Z, std::span<double, 3> V);

// Wave number k of OMEGA**2 = g k tanh(k d) for the water depth and gravity of the
// run; after 100 passes without convergence system message 1, WNUM unchanged.
void CALCWN(double OMEGA, double& WNUM);
// The iteration of CALCWN: true and k with the passes it took, or false.
bool dispersionWaveNumber(double omega, double depth, double gravity, double& k, int& passes);

// Wave deck 15: wave table and linear wave parameters.
void RC15();
// Prints check message ICODE (1-14) of the wave deck with the structure or count IVAL.
void CHKWAV(int IVAL, int ICODE);
// Report of the wave deck (nothing under NODL).
void PRWAVE();

}  // namespace osk
