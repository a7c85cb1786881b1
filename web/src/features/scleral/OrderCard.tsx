import {
  CENTER_THICKNESS,
  MATERIAL_LABELS,
  type OrderLens,
  orderFromTrial,
  ZURUDIVURI_MAX_DEPTH,
  type ZurudIvuri,
  zurudIvuriReach,
} from "@/domain/scleral";
import { Button } from "@/ui/Button";
import { Checkbox, Field, Select } from "@/ui/Field";
import { type EyeProps, EyeSection, OrderProblems, PLACED_ORDER } from "./EyeSection";
import { Amount, Checks, Fields, GeometryFields, Measure, optionsOf, POWER } from "./fields";
import styles from "./VevuderPanel.module.css";

const FIRST_ZURUDIVURI: ZurudIvuri = { depth: 300, width: 3, axis: 0, decentration: 6 };

interface OrderCardProps extends EyeProps {
  proposed: OrderLens;
  /** The order is marked as placed: it stands as it was sent. */
  placed?: boolean;
}

export function OrderCard({ side, eye, onChange, proposed, placed = false }: OrderCardProps) {
  const setOrder = (order: OrderLens | null) => onChange({ order });
  const locked = { disabled: placed, title: placed ? PLACED_ORDER : undefined };
  return (
    <EyeSection side={side} title="Lentille à commander">
      {placed && <p className={styles.remark}>{PLACED_ORDER}</p>}
      {eye.order ? (
        <>
          <fieldset disabled={placed}>
            <OrderForm lens={eye.order} onChange={setOrder} />
          </fieldset>
          <OrderProblems lens={eye.order} />
          <div className={styles.buttons}>
            <Button {...locked} onClick={() => setOrder(proposed)}>
              Repartir de la lentille proposée
            </Button>
            <Button variant="ghost" {...locked} onClick={() => setOrder(null)}>
              Effacer
            </Button>
          </div>
        </>
      ) : (
        <>
          <p className={styles.remark}>Pas encore de commande pour cet œil.</p>
          <div className={styles.buttons}>
            <Button {...locked} onClick={() => setOrder(proposed)}>
              Partir de la lentille proposée
            </Button>
            <Button variant="text" {...locked} onClick={() => setOrder(orderFromTrial(eye.trial))}>
              ou de la lentille d'essai
            </Button>
          </div>
        </>
      )}
    </EyeSection>
  );
}

function OrderForm({ lens, onChange }: { lens: OrderLens; onChange: (lens: OrderLens) => void }) {
  const set = (change: Partial<OrderLens>) => onChange({ ...lens, ...change });
  return (
    <>
      <Fields title="Géométrie">
        <GeometryFields lens={lens} onChange={onChange} />
      </Fields>
      <Fields title="Puissance">
        <Amount
          label="Sphère"
          {...POWER}
          min={-20}
          max={20}
          value={lens.sphere}
          onChange={(sphere) => set({ sphere })}
        />
        <Amount
          label="Cylindre (torique avant)"
          {...POWER}
          min={-9}
          max={0}
          value={lens.cylinder}
          onChange={(cylinder) => set({ cylinder })}
        />
        <Amount
          label="Axe"
          step={1}
          whole
          min={0}
          max={180}
          value={lens.axis}
          onChange={(axis) => set({ axis })}
        />
        <Amount
          label="Addition"
          {...POWER}
          min={0}
          max={4}
          value={lens.addition}
          onChange={(addition) => set({ addition })}
        />
        {lens.addition !== 0 && (
          <Measure
            label="Zone VP (mm)"
            decimals={1}
            places={1}
            step={0.5}
            grid={0.5}
            min={1}
            max={3}
            value={lens.nearZone}
            onChange={(nearZone) => set({ nearZone })}
          />
        )}
      </Fields>
      <Fields title="Matériau et options">
        <Field label="Matériau">
          <Select
            options={optionsOf(MATERIAL_LABELS)}
            value={lens.material}
            onChange={(material) => set({ material })}
          />
        </Field>
        <Measure
          label="Épaisseur centrale (µm)"
          step={10}
          whole
          {...CENTER_THICKNESS}
          placeholder="standard"
          value={lens.centerThickness}
          onChange={(centerThickness) => set({ centerThickness })}
        />
        <Checks>
          <Checkbox checked={lens.wettingCoat} onChange={(wettingCoat) => set({ wettingCoat })}>
            Traitement mouillant
          </Checkbox>
          <Checkbox
            checked={lens.centralStiffening}
            onChange={(centralStiffening) => set({ centralStiffening })}
          >
            Renfort central (+100 µm)
          </Checkbox>
          <Checkbox
            checked={lens.zurudIvuri !== null}
            onChange={(wanted) => set({ zurudIvuri: wanted ? FIRST_ZURUDIVURI : null })}
          >
            ZurudIvuri (pinguecula, relief)
          </Checkbox>
        </Checks>
        {lens.zurudIvuri && (
          <ZurudIvuriFields
            vault={lens.zurudIvuri}
            radius={zurudIvuriReach(lens.diameter)}
            onChange={(zurudIvuri) => set({ zurudIvuri })}
          />
        )}
      </Fields>
    </>
  );
}

/** A field without a maximum of its own, the width or the distance from the centre, goes as far as the edge. */
const ZURUDIVURI_FIELDS: readonly { member: keyof ZurudIvuri; label: string; step: number; max?: number }[] =
  [
    { member: "depth", label: "Profondeur (µm)", step: 50, max: ZURUDIVURI_MAX_DEPTH },
    { member: "width", label: "Largeur (mm)", step: 0.5 },
    { member: "axis", label: "Axe (°)", step: 5, max: 360 },
    { member: "decentration", label: "Distance du centre (mm)", step: 0.5 },
  ];

interface ZurudIvuriProps {
  vault: ZurudIvuri;
  /** How far the relief may reach, mm. */
  radius: number;
  onChange: (vault: ZurudIvuri) => void;
}

function ZurudIvuriFields({ vault, radius, onChange }: ZurudIvuriProps) {
  return ZURUDIVURI_FIELDS.map(({ member, label, step, max }) => (
    <Amount
      key={member}
      label={label}
      step={step}
      decimals={step < 1 ? 1 : 0}
      // µm and degrees go onto the order line as they are, millimetres with one decimal.
      whole={step >= 1}
      places={1}
      min={0}
      max={max ?? radius}
      value={vault[member]}
      onChange={(value) => onChange({ ...vault, [member]: value })}
    />
  ));
}
