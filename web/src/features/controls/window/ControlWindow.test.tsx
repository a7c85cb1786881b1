import { render, screen } from "@testing-library/react";
import { expect, test } from "vitest";
import { type EyeAnswers, type OverRefraction, readControlEntry, type SlitLamp } from "@/domain/follow-up";
import { lensOf } from "@/domain/follow-up/test-support";
import type { LensRecord } from "@/domain/lens";
import { EYE } from "@/domain/lens/test-support";
import { EyeViewsProvider } from "@/features/fitting";
import { ControlWindow } from "./ControlWindow";

const VMX = lensOf("orthok:vmxm", { totalDiameter: 10.6, kParameter: 8, pParameter: 8.2, mParameter: 3 });
const RIGID = lensOf("rigid:nerio_ds", { totalDiameter: 9.6, baseCurve: 7.8, sphere: -3 });
const none = () => undefined;

/** Worn so many nights, with the distance blurred and a treatment that sits high: a new lens is proposed. */
const afterNights = (nights: number): EyeAnswers => ({
  vmx: {
    questionnaire: { nights, complaints: { vl: true } },
    centering: { acceptable: false, degree: 1, ring: "uniform", decentration: 90 },
    touched: { centering: true, zone: false },
  },
});

interface Eye {
  lens: LensRecord;
  answers?: EyeAnswers;
  overRef?: Partial<OverRefraction>;
  slitLamp?: SlitLamp;
}

// The window opens on the right eye. What the left eye kept from an earlier opening (nights typed before the
// first fitting was dated 10 nights ago, an axis or a depth from before their fields had a range) is refused
// as its field would refuse it, and its proposal is not applied.
test.each<[string, Eye, Eye, string]>([
  [
    "nights",
    { lens: VMX, answers: afterNights(8) },
    { lens: VMX, answers: afterNights(20) },
    "OG : Nuits portées 20 : entre 0 et 10 nuits depuis la pose",
  ],
  [
    "an over-refraction",
    { lens: RIGID, overRef: { sphere: -1 } },
    { lens: RIGID, overRef: { sphere: -1, cyl: -0.5, axis: 200 } },
    "OG : axe 200 : entre 0 et 180 °",
  ],
  [
    "a fluorescein depth",
    { lens: RIGID, overRef: { sphere: -1 } },
    { lens: RIGID, overRef: { sphere: -1 }, slitLamp: { fluoCenter: "steep", fluoCenterValue: 1.5 } },
    "OG : Valeur (mm) 1,50 : entre 0,00 et 1,00",
  ],
])(
  "a value kept for the eye not shown, which its field refuses, holds the proposal back: %s",
  (_, OD, OG, reason) => {
    const entryOf = ({ lens, overRef, slitLamp }: Eye) => ({
      eye: EYE,
      lens,
      sourceLabel: "Dossier 1",
      control: readControlEntry({ overRef, slitLamp }),
    });
    render(
      <EyeViewsProvider>
        <ControlWindow
          initialSide="OD"
          eyes={{ OD: entryOf(OD), OG: entryOf(OG) }}
          tavrelis={false}
          savedAnswers={{ OD: OD.answers, OG: OG.answers }}
          nightsAllowed={10}
          onApply={() => undefined}
          onClose={none}
        />
      </EyeViewsProvider>,
    );
    const apply = screen.getByRole("button", { name: "Appliquer aux deux yeux" });
    expect(apply).toBeDisabled();
    expect(apply).toHaveAttribute("title", reason);
  },
);
